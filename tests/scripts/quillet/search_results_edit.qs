# Results edited: a renamed record shows its new name in the results list
# and is written into its own module, where names are checked (not in the
# main list, which shows another module); a result whose record another
# program removed, or whose module is gone, is told and changes nothing.
copy "$FIXTURES/SA.QNB" "SA.QNB"
copy "$FIXTURES/SB.QNB" "SB.QNB"
copy "$FIXTURES/SC.QNB" "SC.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/SA.QNB" "$RUN/SB.QNB" "$RUN/SC.QNB"

wait dialog 256
click dialog 256 control 1004
wait dialog 4
type dialog 4 control 701 "harbour"
check dialog 4 control 607 on
click dialog 4 control 443
wait dialog 690
expect items dialog 690 control 691 "Harbour log" "Shopping" "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65" "harbour walk" "Ferry times"

# "Tides" is another record of SC: refused. "Nothing" is a record of SA
# only: taken.
select dialog 690 control 691 item 3
click dialog 690 control 693
wait dialog 3
expect title dialog 3 "Edit Record       Module : SC.QNB       1k"
key dialog 3 control 501 Ctrl+A
type dialog 3 control 501 "Tides"
click dialog 3 control 503
expect messagebox "Error ..." "Duplicate Record Name! Please use another name."
answer "Error ..." OK
key dialog 3 control 501 Ctrl+A
type dialog 3 control 501 "Nothing"
click dialog 3 control 503
wait gone dialog 3
expect items dialog 690 control 691 "Harbour log" "Shopping" "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65" "Nothing" "Ferry times"
expect file "SC.QNB" at 0 hex "00 00 E8 03 4E 6F 74 68 69 6E 67 00"
expect file "SC.QNB" at 44000 hex "00 00 4E 6F 74 68 69 6E 67 00"
select dialog 690 control 691 item 3
click dialog 690 control 692
wait dialog 440
expect text dialog 440 control 441 "Nothing"
expect text dialog 440 control 442 "A walk along the Harbour."
click dialog 440 control 443
wait gone dialog 440

click dialog 690 control 696
wait gone dialog 690
expect items dialog 256 control 1000 "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65" "Harbour log" "Nothing" "Shopping"

click dialog 256 control 1004
wait dialog 4
type dialog 4 control 701 "tide"
click dialog 4 control 443
wait dialog 690
expect items dialog 690 control 691 "Tides"
run copy "copies/delete_tides.qs"
mark
click dialog 690 control 692
expect messagebox "Error ..." "The record Tides is no longer in the data file SC.QNB: another program removed or renamed it."
answer "Error ..." OK
wait gone dialog 440
expect items dialog 690 control 691 "Tides"
remove "SC.QNB"
click dialog 690 control 693
expect messagebox "Error ..." "data file could NOT be opened!"
answer "Error ..." OK
wait gone dialog 3
click dialog 690 control 696
wait gone dialog 690
expect text dialog 256 control 1009 "SA.QNB    4    30k Records"
click dialog 256 control 1006
expect exit 0
