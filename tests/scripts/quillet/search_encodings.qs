# A search over a UTF-8 module and one written in code page 850: the
# results list shows each name in its own module's encoding, a result of
# either opens in View with its text as written, and the main list shows
# each module right while the search walks it and after; the search view
# shows each match in its module's encoding, the string selected at the
# bytes it takes there.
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
expect items dialog 256 control 1000 "Crème brûlée" "Harbour log" "Nothing" "Shopping"
select dialog 690 control 691 item 1
click dialog 690 control 692
wait dialog 440
expect text dialog 440 control 441 "Café au lait"
expect text dialog 440 control 442 "Crème brûlée\nKöln, Zürich."
expect title frame 440 "View Record       Module : CP850.QNB       4k"
click dialog 440 control 443
wait gone dialog 440
select dialog 690 control 691 item 0
click dialog 690 control 692
wait dialog 440
expect text dialog 440 control 441 "Crème brûlée"
expect text dialog 440 control 442 "Crème at the harbour-side café."
click dialog 440 control 443
wait gone dialog 440
click dialog 690 control 696
wait gone dialog 690
expect items dialog 256 control 1000 "Crème brûlée" "Harbour log" "Nothing" "Shopping"

click dialog 256 control 1004
wait dialog 4
check dialog 4 control 607 off
click dialog 4 control 443
wait dialog 6
expect text dialog 6 control 901 "Crème brûlée"
expect selection dialog 6 control 902 4 7
click dialog 6 control 905
wait idle
expect title dialog 6 "Search Record       Module : CP850.QNB       4k"
expect text dialog 6 control 901 "Café au lait"
expect text dialog 6 control 902 "Crème brûlée\nKöln, Zürich."
expect selection dialog 6 control 902 3 6
expect items dialog 256 control 1000 "Café au lait" "Notes"
# The view's own search finds a typed "Zür" as the code page's bytes.
key dialog 6 control 902 F4
click dialog 6 control 557
key dialog 6 control 902 F2
wait dialog 210
type "Zür"
click dialog 210 control 212
wait gone dialog 210
expect selection dialog 6 control 902 19 22
click dialog 6 control 904
wait gone dialog 6
expect items dialog 256 control 1000 "Crème brûlée" "Harbour log" "Nothing" "Shopping"
click dialog 256 control 1006
expect exit 0
