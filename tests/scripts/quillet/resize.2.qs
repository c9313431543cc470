# The module keeps its size after a restart.
wait dialog 256
expect text dialog 256 control 1009 "A.QNB    4    30k Records"
click dialog 256 control 1006
expect exit 0
