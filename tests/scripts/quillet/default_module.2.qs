# The default module is current; it changed places with entry 0.
wait dialog 256
expect text dialog 256 control 1009 "C.QNB    2    1k Records"
expect file "QUILLET.DAT" records 255 50 "$RUN/C.QNB" "$RUN/B.QNB" "$RUN/A.QNB"
menu frame 256 item 641
wait dialog 10
expect selected dialog 10 control 640 "$RUN/C.QNB"
click dialog 10 control 2
# C leaves the list.
menu frame 256 item 229
wait dialog 230
click dialog 230 control 234
answer "Are You Sure ..." Yes
click dialog 230 control 231
wait gone dialog 230
click dialog 256 control 1006
expect exit 0
expect file "QUILLET.DAT" records 255 50 "$RUN/B.QNB" "$RUN/A.QNB"
