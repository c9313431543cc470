# A run on one module in a folder that does not exist says why and ends at
# once (status -1), before anything is written: the user's list is in the
# list file as it was, and no kept list, settings or folder are made.
copy "$FIXTURES/A.QNB" "A.QNB"
copy "$FIXTURES/B.QNB" "B.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/B.QNB"
args "nosuchdir/X.QNB"

expect messagebox "Error ..." "The data file nosuchdir/X.QNB could NOT be opened or created: its folder nosuchdir does not exist."
answer "Error ..." OK
expect exit -1
expect beeps contains 1000/1500
expect file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/B.QNB"
expect file "QUILLET.DAT.user" missing
expect file "QUILLET.INI" missing
expect file "nosuchdir" missing
