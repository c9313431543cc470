# Accumulative text searches over three modules: not case sensitive and
# case sensitive, one result per record, names from the slot header, bytes
# above 127 that never fold; results opened, stepped through and edited;
# Quit shows the current module again and leaves the user's TEMP files.
copy "$FIXTURES/SA.QNB" "SA.QNB"
copy "$FIXTURES/SB.QNB" "SB.QNB"
copy "$FIXTURES/SC.QNB" "SC.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/SA.QNB" "$RUN/SB.QNB" "$RUN/SC.QNB"
file "TEMP1.TXT" text "my first list"
file "TEMP20.TXT" text "my last list"

wait dialog 256
click dialog 256 control 1004
wait dialog 4
expect title dialog 4 "Search Records"
expect unchecked dialog 4 control 604
expect unchecked dialog 4 control 605
expect unchecked dialog 4 control 606
expect unchecked dialog 4 control 607
type dialog 4 control 701 "harbour"
check dialog 4 control 607 on
mark
click dialog 4 control 443
wait dialog 690
# "harbour" twice in "Harbour log" gives one result; SB has none.
expect items dialog 690 control 691 "Harbour log" "Shopping" "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65" "harbour walk" "Ferry times"
expect title dialog 690 "Number of records found : 5"
expect selected dialog 690 control 691 0
expect beeps 1200/100
expect enabled dialog 690 control 692
expect enabled dialog 690 control 698
expect items dialog 256 control 1000 "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65" "Harbour log" "Nothing" "Shopping"
expect text dialog 256 control 1009 "SA.QNB    4    30k Records"

# Results 3 and 4 come from the third module; ">" and "<" go round.
select dialog 690 control 691 item 3
click dialog 690 control 692
wait dialog 440
expect text dialog 440 control 441 "harbour walk"
expect text dialog 440 control 442 "A walk along the Harbour."
expect selection dialog 440 control 442 17 24
expect title dialog 440 "View Record       Module : SC.QNB       1k"
expect disabled dialog 690 control 693
click dialog 440 control 596
expect text dialog 440 control 441 "Ferry times"
expect selection dialog 440 control 442 4 11
click dialog 440 control 596
expect text dialog 440 control 441 "Harbour log"
expect title dialog 440 "View Record       Module : SA.QNB       30k"
click dialog 440 control 595
expect text dialog 440 control 441 "Ferry times"
expect selected dialog 690 control 691 4
click dialog 440 control 443
wait gone dialog 440
expect enabled dialog 690 control 693

# Edit on the result already in the Edit window does not load it again.
double-click dialog 690 control 691 item 1
wait dialog 440
click dialog 440 control 443
wait gone dialog 440
select dialog 690 control 691 item 1
click dialog 690 control 693
wait dialog 3
expect text dialog 3 control 501 "Shopping"
# The string searched is found in the record at once.
expect selection dialog 3 control 502 16 23
expect disabled dialog 690 control 692
key dialog 3 control 502 Ctrl+Home
type dialog 3 control 502 "Fresh "
click dialog 690 control 693
expect text dialog 3 control 502 "Fresh Milk, bread and HARBOUR fish."
click dialog 3 control 504
wait gone dialog 3

click dialog 690 control 696
wait gone dialog 690
expect items dialog 256 control 1000 "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65" "Harbour log" "Nothing" "Shopping"
expect selected dialog 256 control 1000 0
expect text dialog 256 control 1009 "SA.QNB    4    30k Records"
expect focus dialog 256 control 1000
expect file "TEMP1.TXT" text "my first list"
expect file "TEMP20.TXT" text "my last list"

# Case sensitive: the letters as typed.
click dialog 256 control 1004
wait dialog 4
expect text dialog 4 control 701 "harbour"
expect checked dialog 4 control 607
check dialog 4 control 604 on
click dialog 4 control 443
wait dialog 690
expect items dialog 690 control 691 "Harbour log" "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65" "Ferry times"
click dialog 690 control 696
wait gone dialog 690

# A text result is named as its slot header names it.
click dialog 256 control 1004
wait dialog 4
type dialog 4 control 701 "lighthouse"
click dialog 4 control 443
wait dialog 690
expect items dialog 690 control 691 "Header name"
click dialog 690 control 696
wait gone dialog 690

# Bytes above 127 never fold: no match, the window closes.
click dialog 256 control 1004
wait dialog 4
type dialog 4 control 701 "CR\xC3\x88ME"
check dialog 4 control 604 off
mark
click dialog 4 control 443
expect messagebox "Attention ..." "No matches found!"
expect title dialog 690 "Find Results ..."
answer "Attention ..." OK
wait gone dialog 690
expect beeps 1200/100
expect text dialog 256 control 1009 "SA.QNB    4    30k Records"
click dialog 256 control 1006
expect exit 0
