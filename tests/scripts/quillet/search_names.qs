# Name searches: collected (upper-cased unless case sensitive) and one by
# one with "Continue searching record names?", which holds the main
# window; "~Current" after a match in the third module makes it the
# current module in the list file, "~Original" shows the current one again.
copy "$FIXTURES/SA.QNB" "SA.QNB"
copy "$FIXTURES/SB.QNB" "SB.QNB"
copy "$FIXTURES/SC.QNB" "SC.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/SA.QNB" "$RUN/SB.QNB" "$RUN/SC.QNB"

wait dialog 256
click dialog 256 control 1004
wait dialog 4
type dialog 4 control 701 "harbour"
check dialog 4 control 605 on
check dialog 4 control 607 on
mark
click dialog 4 control 443
wait dialog 690
expect items dialog 690 control 691 "HARBOUR LOG" "HARBOUR WALK"
expect title dialog 690 "Number of records found : 2"
expect beeps 1200/100
expect selected dialog 690 control 691 0
select dialog 690 control 691 item 1
click dialog 690 control 692
wait dialog 440
expect text dialog 440 control 441 "harbour walk"
click dialog 440 control 443
wait gone dialog 440
click dialog 690 control 696
wait gone dialog 690

click dialog 256 control 1004
wait dialog 4
check dialog 4 control 604 on
click dialog 4 control 443
wait dialog 690
expect items dialog 690 control 691 "harbour walk"
click dialog 690 control 696
wait gone dialog 690

# One by one, not case sensitive: a match in the first module, then in
# the third.
click dialog 256 control 1004
wait dialog 4
check dialog 4 control 604 off
check dialog 4 control 607 off
click dialog 4 control 443
wait dialog 380
expect title dialog 380 "Continue searching record names?"
expect selected dialog 256 control 1000 "Harbour log"
expect disabled dialog 256 control 1001
expect disabled dialog 256 control 1004
expect disabled dialog 256 control 1008
expect disabled dialog 256 menu 229
# The held main window opens nothing and starts no second search.
command dialog 256 1004
command dialog 256 1002
context-menu dialog 256 control 1000
wait idle
wait gone dialog 4
wait gone dialog 440
wait gone popup
key dialog 380 Escape
wait dialog 380
expect text dialog 256 control 1009 "SC.QNB    3    1k Records"
expect selected dialog 256 control 1000 "harbour walk"
click dialog 380 control 466
wait gone dialog 380
expect file "QUILLET.DAT" records 255 50 "$RUN/SC.QNB" "$RUN/SB.QNB" "$RUN/SA.QNB"
expect items dialog 256 control 1000 "Ferry times" "harbour walk" "Tides"
expect text dialog 256 control 1009 "SC.QNB    3    1k Records"
expect enabled dialog 256 control 1001
expect enabled dialog 256 control 1008
expect enabled dialog 256 menu 229

# "~Original" after a match in the third module: the current module again.
click dialog 256 control 1004
wait dialog 4
click dialog 4 control 443
wait dialog 380
expect selected dialog 256 control 1000 "harbour walk"
click dialog 380 control 465
wait dialog 380
expect text dialog 256 control 1009 "SA.QNB    4    30k Records"
click dialog 380 control 467
wait gone dialog 380
expect items dialog 256 control 1000 "Ferry times" "harbour walk" "Tides"
expect selected dialog 256 control 1000 0
expect text dialog 256 control 1009 "SC.QNB    3    1k Records"
expect file "QUILLET.DAT" records 255 50 "$RUN/SC.QNB" "$RUN/SB.QNB" "$RUN/SA.QNB"

# To the end: "No more matches found!" with its beep; "~Original".
click dialog 256 control 1004
wait dialog 4
click dialog 4 control 443
wait dialog 380
click dialog 380 control 465
wait dialog 380
mark
click dialog 380 control 465
wait dialog 5
expect text dialog 5 control 101 "No more matches found!"
expect beeps 800/70
click dialog 5 control 469
wait gone dialog 5
expect text dialog 256 control 1009 "SC.QNB    3    1k Records"
expect enabled dialog 256 control 1004
click dialog 256 control 1006
expect exit 0
