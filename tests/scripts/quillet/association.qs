# One argument naming a module whose extension differs only in case: the
# program runs on it alone, and the user's list and module come back.
copy "$FIXTURES/A.QNB" "A.QNB"
copy "$FIXTURES/B.QNB" "B.QNB"
copy "$FIXTURES/C.QNB" "Notes.qnb"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/B.QNB"
args "$RUN/Notes.qnb"

wait dialog 256
expect text dialog 256 control 1009 "Notes.qnb    2    1k Records"
expect items dialog 256 control 1000 "Car service" "Plumber"
expect file "QUILLET.DAT" records 255 50 "$RUN/Notes.qnb"
# Only the one module: the module buttons do nothing.
click dialog 256 control 1008
expect text dialog 256 control 1009 "Notes.qnb    2    1k Records"
click dialog 256 control 1006
expect exit 0
expect file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/B.QNB"
expect profile "QUILLET.INI" "QLT21" "DATAFILE" text "$RUN/A.QNB"
