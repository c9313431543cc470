# A module named on the command line by a path longer than 254 characters
# is refused with a message, never cut into another path; the list file
# and the folder are left as they were.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"
args "one" "folder-with-a-long-name-0123456789/folder-with-a-long-name-0123456789/folder-with-a-long-name-0123456789/folder-with-a-long-name-0123456789/folder-with-a-long-name-0123456789/folder-with-a-long-name-0123456789/folder-with-a-long-name-0123456789/My Notes.QNB"

expect messagebox "Error ..." "The path of the data file named on the command line is longer than 254 characters."
answer "Error ..." OK
expect exit -1
expect file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"
expect file "folder-with-a-long-name-0123456789" missing
