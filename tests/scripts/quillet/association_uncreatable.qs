# A run on one module that can be neither opened nor created ends at once
# (status -1), and the user's list is back in the list file as it was.
copy "$FIXTURES/A.QNB" "A.QNB"
copy "$FIXTURES/B.QNB" "B.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/B.QNB"
args "/no-such-folder/Notes.QNB"

expect exit -1
expect beeps contains 1000/1500
expect file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/B.QNB"
expect file "QUILLET.DAT.user" missing
expect file "/no-such-folder" missing
