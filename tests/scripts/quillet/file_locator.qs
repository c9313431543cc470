# The file locator shows a selected file's size and remembers its folder.
copy "$FIXTURES/A.QNB" "A.QNB"
copy "$FIXTURES/C.QNB" "more/C.QNB"
file "more/readme.txt" text "not a module"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"
wait dialog 256
menu frame 256 item 229
wait dialog 230
click dialog 230 control 233
wait dialog 680
expect title dialog 680 "Select File ..."
expect text dialog 680 control 101 "File Size :"
double-click dialog 680 control 264 item "more"
expect items dialog 680 control 266 "C.QNB"
select dialog 680 control 266 item "C.QNB"
expect text dialog 680 control 681 "46084"
click dialog 680 control 1
wait gone dialog 680
expect items dialog 230 control 235 "$RUN/A.QNB" "$RUN/more/C.QNB"
# The next search starts in that folder.
click dialog 230 control 233
wait dialog 680
expect items dialog 680 control 266 "C.QNB"
click dialog 680 control 2
wait gone dialog 680
click dialog 230 control 231
wait gone dialog 230
click dialog 256 control 1006
expect exit 0
