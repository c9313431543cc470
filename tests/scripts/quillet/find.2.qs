# The Find window opens where it was left.
wait dialog 256
key dialog 256 control 1000 Ctrl+L
wait dialog 720
expect position dialog 720 50 60 500 420
key dialog 720 control 722 Escape
wait gone dialog 720
click dialog 256 control 1006
expect exit 0
