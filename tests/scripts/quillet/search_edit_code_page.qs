# A record of a code page 850 module edited from the results while a UTF-8
# module is the current one: it is saved into its own module in its own
# encoding, and the main list shows that module's names as written.
copy "$FIXTURES/SA.QNB" "SA.QNB"
copy "$FIXTURES/CP850.QNB" "CP850.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/SA.QNB" "$RUN/CP850.QNB"

wait dialog 256
click dialog 256 control 1004
wait dialog 4
type dialog 4 control 701 "me "
check dialog 4 control 607 on
click dialog 4 control 443
wait dialog 690
expect items dialog 690 control 691 "Crème brûlée" "Café au lait"
select dialog 690 control 691 item 1
click dialog 690 control 693
wait dialog 3
expect text dialog 3 control 501 "Café au lait"
key dialog 3 control 502 Ctrl+End
type " Très bien."
click dialog 3 control 503
wait gone dialog 3
expect file "CP850.QNB" contains "Z\x81rich. Tr\x8As bien."
click dialog 690 control 696
wait gone dialog 690
click dialog 256 control 1007
expect items dialog 256 control 1000 "Café au lait" "Notes"
click dialog 256 control 1006
expect exit 0
