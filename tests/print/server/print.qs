# A record with two form feeds printed from the View window, then Print
# All of a search's results: each goes to the print server as one job, the
# tune plays, no message shows, and the bytes are the record windows'.
file "QUILLET.DAT" records 255 50 "$RUN/PRICES.QNB"

wait dialog 256
select dialog 256 control 1000 item "Prices"
click dialog 256 control 1002
wait dialog 440
mark
click dialog 440 control 448
answer "Is Your Printer Ready?" Yes
expect beeps 300/50 1000/70 1500/90 2200/130
expect messagebox log "Is Your Printer Ready?" "Press Yes to continue or No to abort print request."
expect printer "\rRecord Name : Prices\r\n\n\rcaf\xC3\xA9 \xE2\x80\x93 5 \xE2\x82\xAC\r\n\fsecond page\r\n\fthird page\n\f"
click dialog 440 control 443
wait gone dialog 440

click dialog 256 control 1004
wait dialog 4
type dialog 4 control 701 "page"
check dialog 4 control 607 on
click dialog 4 control 443
wait dialog 690
expect items dialog 690 control 691 "Prices" "Notes"
mark
click dialog 690 control 695
answer "Is Your Printer Ready?" Yes
expect beeps 300/50 1000/70 1500/90 2200/130
expect messagebox log "Is Your Printer Ready?" "Press Yes to continue or No to abort print request."
click dialog 690 control 696
wait gone dialog 690
click dialog 256 control 1006
expect exit 0
