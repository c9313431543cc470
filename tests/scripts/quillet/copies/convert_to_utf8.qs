# The other copy of two_copies_encoding.qs: converts CP850.QNB to UTF-8
# and quits.
wait dialog 256
menu frame 256 item 392
wait dialog 395
select dialog 395 control 103 item "UTF-8"
click dialog 395 control 106
wait gone dialog 395
expect file "CP850.QNB" at 44002 text "Caf\xC3\xA9 au lait\0"
click dialog 256 control 1006
expect exit 0
