# The module list dialog: double click, Remove, Add refused as a
# duplicate, a dropped module, a vanished module, the last module.
copy "$FIXTURES/A.QNB" "A.QNB"
copy "$FIXTURES/B.QNB" "B.QNB"
copy "$FIXTURES/C.QNB" "C.QNB"
copy "$FIXTURES/C.QNB" "D.QNB"
copy "$FIXTURES/B.QNB" "E.QNB"
copy "$FIXTURES/C.QNB" "drop/F.QNB"
copy "$FIXTURES/C.QNB" "b.qnb"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/B.QNB" "$RUN/C.QNB" "$RUN/D.QNB" "$RUN/E.QNB"

wait dialog 256
menu frame 256 item 229
wait dialog 230
expect title dialog 230 "Data files used in Global Searches"
expect items dialog 230 control 235 "$RUN/A.QNB" "$RUN/B.QNB" "$RUN/C.QNB" "$RUN/D.QNB" "$RUN/E.QNB"
expect selected dialog 230 control 235 0
# Item 0 stays where it is; item 3 moves to the top.
double-click dialog 230 control 235 item 0
expect items dialog 230 control 235 "$RUN/A.QNB" "$RUN/B.QNB" "$RUN/C.QNB" "$RUN/D.QNB" "$RUN/E.QNB"
double-click dialog 230 control 235 item 3
expect items dialog 230 control 235 "$RUN/D.QNB" "$RUN/A.QNB" "$RUN/B.QNB" "$RUN/C.QNB" "$RUN/E.QNB"
expect selected dialog 230 control 235 0
# Remove of the last item selects the one before.
select dialog 230 control 235 item 4
click dialog 230 control 234
expect messagebox "Are You Sure ..." "Are you sure you want to remove this module from the list?"
answer "Are You Sure ..." Yes
expect items dialog 230 control 235 "$RUN/D.QNB" "$RUN/A.QNB" "$RUN/B.QNB" "$RUN/C.QNB"
expect selected dialog 230 control 235 3
# Remove of a middle item keeps the position.
select dialog 230 control 235 item 1
click dialog 230 control 234
answer "Are You Sure ..." Yes
expect items dialog 230 control 235 "$RUN/D.QNB" "$RUN/B.QNB" "$RUN/C.QNB"
expect selected dialog 230 control 235 1
# Add: a path that differs only in letter case is refused (here another
# file, as letter case names another file on this file system).
click dialog 230 control 233
wait dialog 680
type dialog 680 control 258 "$RUN/b.qnb"
click dialog 680 control 1
expect messagebox "Duplicate data file Name ..." "Module name already exists!"
answer "Duplicate data file Name ..." OK
expect count dialog 230 control 235 3
# A module file dropped on the list joins it.
drop dialog 230 control 235 files "$RUN/drop/F.QNB"
expect items dialog 230 control 235 "$RUN/D.QNB" "$RUN/B.QNB" "$RUN/C.QNB" "$RUN/drop/F.QNB"
expect selected dialog 230 control 235 3
# A file of another kind is not taken.
drop dialog 230 control 235 files "$RUN/QUILLET.DAT"
expect count dialog 230 control 235 4
# A module that vanished is reported and cleaned.
remove "C.QNB"
double-click dialog 230 control 235 item 2
expect messagebox "Can NOT find or load data file!!" "Press OK to correct invalid entry in Search Module list."
answer "Can NOT find or load data file!!" OK
expect items dialog 230 control 235 "$RUN/D.QNB" "$RUN/B.QNB" "$RUN/drop/F.QNB"
click dialog 230 control 231
wait gone dialog 230
expect text dialog 256 control 1009 "D.QNB    2    1k Records"
expect file "QUILLET.DAT" records 255 50 "$RUN/D.QNB" "$RUN/B.QNB" "$RUN/drop/F.QNB"
click dialog 256 control 1006
expect exit 0
