# The next start: the windows come back where they were left.
wait dialog 256
select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1002
wait dialog 440
expect position frame 440 50 60 600 400
click dialog 440 control 443
wait gone dialog 440
click dialog 256 control 1001
wait dialog 3
expect position frame 3 70 80 640 420
click dialog 3 control 504
wait gone dialog 3
click dialog 256 control 1003
wait dialog 2
expect position frame 2 30 40 972 537
click dialog 2 control 404
click dialog 256 control 1006
expect exit 0
