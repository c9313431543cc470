# The next start: each window opens with its own look.
wait dialog 256
expect unchecked frame 256 menu 35
expect unchecked frame 256 menu 34
select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1002
wait dialog 440
expect color dialog 440 control 442 foreground 0x112233
expect font dialog 440 control 442 "12.Courier"
expect color dialog 440 control 441 foreground 0x112233
expect font dialog 440 control 441 "12.Courier"
click dialog 440 control 443
wait gone dialog 440
click dialog 256 control 1001
wait dialog 3
expect color dialog 3 control 502 background 0x445566
expect color dialog 3 control 501 background 0x445566
click dialog 3 control 504
wait gone dialog 3
click dialog 256 control 1003
wait dialog 2
expect color dialog 2 control 402 background 0x00FFFF
click dialog 2 control 404
wait gone dialog 2
click dialog 256 control 1006
expect exit 0
