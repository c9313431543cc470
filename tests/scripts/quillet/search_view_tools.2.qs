# The next start: the search view comes back where it was left, with its
# colours and fonts.
wait dialog 256
click dialog 256 control 1004
wait dialog 4
type dialog 4 control 701 "harbour"
click dialog 4 control 443
wait dialog 6
expect position frame 6 40 50 620 410
expect color dialog 6 control 902 foreground 0x112233
expect font dialog 6 control 902 "12.Courier"
expect color dialog 6 control 901 foreground 0x112233
click dialog 6 control 904
wait gone dialog 6
click dialog 256 control 1006
expect exit 0
