# A start on a list file with two modules, and Quit writing the settings;
# start_and_quit.2.qs starts again in the same folder.
copy "$FIXTURES/A.QNB" "A.QNB"
copy "$FIXTURES/B.QNB" "B.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/B.QNB"

wait dialog 256
expect title frame 256 "Quillet ver. 3.2   word wrap OFF"
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Meeting notes" "Shopping list"
expect selected dialog 256 control 1000 0
expect text dialog 256 control 1009 "A.QNB    4    30k Records"
expect windowlist contains "Quillet"
# The defaults of a first run.
expect position frame 256 100 75 460 640
expect unchecked frame 256 menu 98
expect checked frame 256 menu 343
expect checked frame 256 menu 340
expect checked frame 256 menu 344
expect checked frame 256 menu 621
expect checked frame 256 menu 35
expect unchecked frame 256 menu 620
# Changes to keep.
menu frame 256 item 98
expect title frame 256 "Quillet ver. 3.2  word wrap ON"
expect checked frame 256 menu 98
menu frame 256 item 620
menu frame 256 item 342
move frame 256 to 40 50
size frame 256 to 520 600
click dialog 256 control 1006
expect exit 0
expect profile "QUILLET.INI" "QLT21" "WINPOS" size 240
expect profile "QUILLET.INI" "QLT21" "WINPRES" size 2048
expect profile "QUILLET.INI" "QLT21" "DEFLOADMOD" text "No default ..."
expect profile "QUILLET.INI" "QLT21" "DATAFILE" text "$RUN/A.QNB"
expect profile user "QLT21" "FILEEXT" text ".QNB"
expect file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/B.QNB"
