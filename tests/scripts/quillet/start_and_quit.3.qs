# Minimized at exit, the frame opens at its normal rectangle.
wait dialog 256
expect position frame 256 40 50 520 600
click dialog 256 control 1006
expect exit 0
