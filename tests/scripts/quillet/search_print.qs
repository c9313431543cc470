# Print All of the results: the question first (No prints nothing and
# plays nothing), then every result in list order, each as a record is
# printed, from two modules; the tune at the end. A module gone meanwhile
# is told once and its results left out.
copy "$FIXTURES/SA.QNB" "SA.QNB"
copy "$FIXTURES/SB.QNB" "SB.QNB"
copy "$FIXTURES/SC.QNB" "SC.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/SA.QNB" "$RUN/SB.QNB" "$RUN/SC.QNB"

wait dialog 256
click dialog 256 control 1004
wait dialog 4
type dialog 4 control 701 "The harbour"
check dialog 4 control 604 on
check dialog 4 control 607 on
click dialog 4 control 443
wait dialog 690
expect items dialog 690 control 691 "Harbour log" "Ferry times"
mark
click dialog 690 control 695
expect messagebox "Is Your Printer Ready?" "Press Yes to continue or No to abort print request."
answer "Is Your Printer Ready?" No
wait idle
expect printer ""
expect beeps none
click dialog 690 control 695
answer "Is Your Printer Ready?" Yes
expect printer "\rRecord Name : Harbour log\r\r\n\r\n\rBoats left the harbour at dawn.\r\r\nThe harbour was quiet.\r\n\f\rRecord Name : Ferry times\r\r\n\r\n\rThe harbour ferry leaves at 9.\r\n\f"
expect beeps 300/50 1000/70 1500/90 2200/130
remove "SC.QNB"
mark
click dialog 690 control 695
answer "Is Your Printer Ready?" Yes
answer "Error ..." OK
wait idle
expect messagebox log "Is Your Printer Ready?" "Press Yes to continue or No to abort print request." "Error ..." "data file could NOT be opened!"
expect printer "\rRecord Name : Harbour log\r\r\n\r\n\rBoats left the harbour at dawn.\r\r\nThe harbour was quiet.\r\n\f"
click dialog 690 control 696
wait gone dialog 690
expect text dialog 256 control 1009 "SA.QNB    4    30k Records"
click dialog 256 control 1006
expect exit 0
