# The list file vanished behind the program's back. Set Modules OK still
# makes the module on top the one shown, with its list, its status line and
# its file, so a Delete then changes that module and no other.
copy "$FIXTURES/A.QNB" "A.QNB"
copy "$FIXTURES/B.QNB" "B.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/B.QNB"

wait dialog 256
expect text dialog 256 control 1009 "A.QNB    4    30k Records"
remove "QUILLET.DAT"
menu frame 256 item 229
wait dialog 230
expect items dialog 230 control 235 "$RUN/A.QNB" "$RUN/B.QNB"
double-click dialog 230 control 235 item 1
click dialog 230 control 231
wait gone dialog 230
expect text dialog 256 control 1009 "B.QNB    3    4k Records"
expect items dialog 256 control 1000 "Birthdays" "Recipes" "Travel"
expect file "QUILLET.DAT" records 255 50 "$RUN/B.QNB" "$RUN/A.QNB"
select dialog 256 control 1000 item "Recipes"
click dialog 256 control 1005
answer "Are You Sure ..." Yes
expect items dialog 256 control 1000 "Birthdays" "Travel"
expect file "B.QNB" size 52084
expect file "B.QNB" at 4 text "Travel\0"
expect file "A.QNB" size 164168

# New and OK in the same state: the new module is the one shown.
remove "QUILLET.DAT"
menu frame 256 item 229
wait dialog 230
click dialog 230 control 236
wait dialog 11
type dialog 11 control 382 "FRESH"
spin dialog 11 control 383 to 2
click dialog 11 control 1
wait gone dialog 11
click dialog 230 control 231
wait gone dialog 230
expect text dialog 256 control 1009 "FRESH.QNB    0    2k Records"
expect count dialog 256 control 1000 0
expect file "QUILLET.DAT" records 255 50 "$RUN/FRESH.QNB" "$RUN/A.QNB" "$RUN/B.QNB"
click dialog 256 control 1006
expect exit 0
