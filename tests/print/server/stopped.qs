# The print server has stopped: the View window's Print and Print All say
# so at once, and the windows and the record are as they were.
file "QUILLET.DAT" records 255 50 "$RUN/PRICES.QNB"

wait dialog 256
select dialog 256 control 1000 item "Prices"
click dialog 256 control 1002
wait dialog 440
mark
click dialog 440 control 448
answer "Is Your Printer Ready?" Yes
expect messagebox "Error ..." "No printer is set up. The print server (CUPS) does not answer: start it, or install it and add a printer in the system's printer settings, then print again. Nothing was printed."
answer "Error ..." OK
expect beeps none
expect printer ""
expect text dialog 440 control 442 "caf\xC3\xA9 \xE2\x80\x93 5 \xE2\x82\xAC\n\fsecond page\n\fthird page"
click dialog 440 control 443
wait gone dialog 440

click dialog 256 control 1004
wait dialog 4
type dialog 4 control 701 "page"
check dialog 4 control 607 on
click dialog 4 control 443
wait dialog 690
mark
click dialog 690 control 695
answer "Is Your Printer Ready?" Yes
expect messagebox "Error ..." "No printer is set up. The print server (CUPS) does not answer: start it, or install it and add a printer in the system's printer settings, then print again. Nothing was printed."
answer "Error ..." OK
expect beeps none
expect count dialog 690 control 691 2
click dialog 690 control 696
wait gone dialog 690
click dialog 256 control 1006
expect exit 0
