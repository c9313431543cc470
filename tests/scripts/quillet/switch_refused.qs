# ">" onto a module that cannot be read: the user is told and the session
# goes on with the module list and the shown module as they were; a Delete
# then changes the shown module. New with a path in a folder that does not
# exist is refused with a message, and the session goes on.
copy "$FIXTURES/A.QNB" "A.QNB"
# A module whose record length (30001) no record buffer holds.
file "BAD.QNB" hex "00 00 31 75"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/BAD.QNB"

wait dialog 256
click dialog 256 control 1008
expect messagebox "Error ..." "data file could NOT be opened!"
answer "Error ..." OK
expect text dialog 256 control 1009 "A.QNB    4    30k Records"
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Meeting notes" "Shopping list"
expect file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/BAD.QNB"
select dialog 256 control 1000 item "Shopping list"
click dialog 256 control 1005
answer "Are You Sure ..." Yes
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Meeting notes"
expect file "A.QNB" size 134126
expect file "BAD.QNB" hex "00 00 31 75"

menu frame 256 item 229
wait dialog 230
click dialog 230 control 236
wait dialog 11
type dialog 11 control 382 "/no-such-folder/NEW"
click dialog 11 control 1
expect messagebox "Error ..." "data file could NOT be created!"
answer "Error ..." OK
expect items dialog 230 control 235 "$RUN/A.QNB" "$RUN/BAD.QNB"
click dialog 230 control 232
wait gone dialog 230
expect text dialog 256 control 1009 "A.QNB    3    30k Records"
click dialog 256 control 1006
expect exit 0
expect file "/no-such-folder" missing
