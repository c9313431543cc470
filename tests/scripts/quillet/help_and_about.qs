# The help library beside the program: no beep at start, and Help opens
# the help window on its contents, the panel's title above its text; its
# close button and Escape close it. The About box opens twice in a row.
copy "$FIXTURES/C.QNB" "C.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/C.QNB"
wait dialog 256
expect beeps none
menu frame 256 item 479
wait frame 32528
expect title frame 32528 "Help for Quillet ver. 3.2"
expect text frame 32528 control 3 "Quillet"
close frame 32528
wait gone frame 32528
# Escape closes it too, and the main window stays.
menu frame 256 item 479
wait frame 32528
expect focus frame 32528 control 1
key Down
expect text frame 32528 control 3 "The main window"
key Escape
wait gone frame 32528
expect visible dialog 256
menu frame 256 item 101
wait dialog 101
expect title dialog 101 "About Quillet ....."
expect text dialog 101 control 101 "Quillet ver. 3.2"
key Escape
wait gone dialog 101
menu frame 256 item 101
wait dialog 101
click dialog 101 control 2
wait gone dialog 101
click dialog 256 control 1006
expect exit 0
