# Full records (29999 bytes in a 30000-byte slot): the search finds the
# string that ends at the last character of a record, the view selects
# it, "-" finds nothing before it and "+" has nowhere left to look; in
# the record with lone line feeds the same string lies inside.
copy "$FIXTURES/LONG.QNB" "LONG.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/LONG.QNB"

wait dialog 256
click dialog 256 control 1004
wait dialog 4
type dialog 4 control 701 "0682 of a record that fills it"
click dialog 4 control 443
wait dialog 6
expect text dialog 6 control 901 "Full record"
expect selection dialog 6 control 902 29288 29318
expect text dialog 6 control 908 "0"
expect text dialog 6 control 556 "Line : 682"
mark
click dialog 6 control 909
expect selection dialog 6 control 902 29318 29318
expect beeps 2200/30 1200/70 800/40
click dialog 6 control 558
key dialog 6 control 902 F3
expect selection dialog 6 control 902 29288 29318
mark
key dialog 6 control 902 F2
expect beeps 1000/50 1500/70 2200/90 3100/130
# The string is dropped: the next "+" asks.
key dialog 6 control 902 F2
wait dialog 210
click dialog 210 control 213
wait gone dialog 210
click dialog 6 control 905
wait idle
expect text dialog 6 control 901 "Lone feeds"
expect selection dialog 6 control 902 29288 29318
click dialog 6 control 904
wait gone dialog 6
click dialog 256 control 1006
expect exit 0
