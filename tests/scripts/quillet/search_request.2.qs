# The next start: the options as the last request left them.
wait dialog 256
click dialog 256 control 1007
click dialog 256 control 1004
wait dialog 4
expect text dialog 4 control 701 ""
expect unchecked dialog 4 control 605
expect checked dialog 4 control 604
expect unchecked dialog 4 control 606
expect unchecked dialog 4 control 607
click dialog 4 control 603
wait gone dialog 4
click dialog 256 control 1006
expect exit 0
