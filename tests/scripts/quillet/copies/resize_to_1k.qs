# The other copy of two_copies_resize.qs: resizes A.QNB to 1k records and
# quits.
wait dialog 256
menu frame 256 item 391
wait dialog 590
spin dialog 590 control 591 to 1
click dialog 590 control 1
wait gone dialog 590
expect text dialog 256 control 1009 "A.QNB    4    1k Records"
click dialog 256 control 1006
expect exit 0
