# Each record window keeps its place and size for the next start: a
# window closed while maximized keeps the rectangle it is restored to, and
# none shrinks below its minimum size.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"

wait dialog 256
select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1002
wait dialog 440
# The default rectangle on a 1024 x 768 screen.
expect position frame 440 25 76 972 537
size frame 440 to 100 100
expect position frame 440 25 76 397 286
move frame 440 to 50 60
size frame 440 to 600 400
expect position frame 440 50 60 600 400
# The editor and the name field follow the size.
expect position dialog 440 control 442 14 162 572 148
click dialog 440 control 443
wait gone dialog 440

click dialog 256 control 1001
wait dialog 3
move frame 3 to 70 80
size frame 3 to 640 420
maximize frame 3
expect position frame 3 0 0 1024 768
# Minimizing the record window minimizes the main window with it, and
# restoring it restores both.
minimize frame 3
expect position frame 256 100 75 40 40
restore frame 3
expect position frame 256 100 75 460 640
expect position frame 3 70 80 640 420
maximize frame 3
close frame 3
answer "Save File?" No
wait gone dialog 3

# The Add window, closed while minimized, keeps what it had before.
click dialog 256 control 1003
wait dialog 2
move frame 2 to 30 40
close frame 2
answer "Save File?" No
wait gone dialog 2
click dialog 256 control 1003
wait dialog 2
expect position frame 2 30 40 972 537
move frame 2 to 300 300
minimize frame 2
expect hidden frame 256
close frame 2
answer "Save File?" No
wait gone dialog 2
expect visible frame 256
click dialog 256 control 1006
expect exit 0
