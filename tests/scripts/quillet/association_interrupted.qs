expect failure "the script ended, but the program still runs"
# A run on one module that ends without its shutdown (here the scripted
# run ends the process while the program runs, as a kill would). While it
# runs the list file holds the one module, and the user's list is kept
# whole beside it.
copy "$FIXTURES/A.QNB" "A.QNB"
copy "$FIXTURES/B.QNB" "B.QNB"
copy "$FIXTURES/C.QNB" "Notes.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/B.QNB"
args "$RUN/Notes.QNB"

wait dialog 256
expect text dialog 256 control 1009 "Notes.QNB    2    1k Records"
expect file "QUILLET.DAT" records 255 50 "$RUN/Notes.QNB"
expect file "QUILLET.DAT.user" records 255 50 "$RUN/A.QNB" "$RUN/B.QNB"
