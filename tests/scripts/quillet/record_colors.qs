# Colours and fonts dropped on the record editors: the name field takes
# them too, the window's Force Default option goes off, and they are kept
# for the next start.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"

wait dialog 256
expect checked frame 256 menu 35
expect checked frame 256 menu 34
expect checked frame 256 menu 37
# Without a saved look, switching the forced defaults off gives black on
# red 0, green 255, blue 255.
menu frame 256 item 37
click dialog 256 control 1003
wait dialog 2
expect color dialog 2 control 402 background 0x00FFFF
expect color dialog 2 control 102 background 0x00FFFF
expect color dialog 2 control 402 foreground 0x000000
click dialog 2 control 404
wait gone dialog 2

select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1002
wait dialog 440
drop dialog 440 control 442 color foreground 0x112233
drop dialog 440 control 442 font "12.Courier"
expect color dialog 440 control 441 foreground 0x112233
expect font dialog 440 control 441 "12.Courier"
expect unchecked frame 256 menu 35
click dialog 440 control 443
wait gone dialog 440

click dialog 256 control 1001
wait dialog 3
drop dialog 3 control 502 color background 0x445566
expect color dialog 3 control 501 background 0x445566
expect unchecked frame 256 menu 34
click dialog 3 control 504
wait gone dialog 3
click dialog 256 control 1006
expect exit 0
