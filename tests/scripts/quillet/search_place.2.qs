# The next start: the results window where it was left.
wait dialog 256
click dialog 256 control 1004
wait dialog 4
expect checked dialog 4 control 607
type dialog 4 control 701 "harbour"
click dialog 4 control 443
wait dialog 690
expect position dialog 690 100 120 400 300
click dialog 690 control 696
wait gone dialog 690
click dialog 256 control 1006
expect exit 0
