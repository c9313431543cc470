# The smallest size offered holds the longest text and its terminator: a
# text of 1000 characters needs 2 kbytes, one of 29999 all 30.
copy "$FIXTURES/FIT.QNB" "FIT.QNB"
copy "$FIXTURES/LONG.QNB" "LONG.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/FIT.QNB" "$RUN/LONG.QNB"

wait dialog 256
menu frame 256 item 391
wait dialog 590
expect value dialog 590 control 591 2
click dialog 590 control 1
wait gone dialog 590
expect text dialog 256 control 1009 "FIT.QNB    2    2k Records"
expect file "FIT.QNB" size 48084
select dialog 256 control 1000 item "One too many"
click dialog 256 control 1002
wait dialog 440
# 1000 characters of 2000 bytes, the terminator's byte not counted.
expect text dialog 440 control 449 "999"
close dialog 440
wait gone dialog 440

click dialog 256 control 1008
expect text dialog 256 control 1009 "LONG.QNB    2    30k Records"
menu frame 256 item 391
wait dialog 590
expect value dialog 590 control 591 30
click dialog 590 control 1
wait gone dialog 590
expect text dialog 256 control 1009 "LONG.QNB    2    30k Records"
expect file "LONG.QNB" size 104084
click dialog 256 control 1006
expect exit 0
