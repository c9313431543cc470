# Conflict copies beside the modules of the list, by the names each sync
# tool gives them: a Syncthing copy found at start, merged record by record
# and moved aside; a Dropbox copy that appears while the program runs,
# declined, left where it is and not asked about again, nor taken as a
# module of the list; a Nextcloud copy of another module with a text too
# long for its records, which is named before anything is written.
copy "$FIXTURES/A.QNB" "A.QNB"
copy "$FIXTURES/C.QNB" "C.QNB"
copy "$FIXTURES/SYNC.QNB" "SYNC.QNB"
copy "$FIXTURES/CBIG.QNB" "CBIG.QNB"
copy "$FIXTURES/SYNC.QNB" "A.sync-conflict-20240305-143000-ABCDEF7.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/C.QNB"

wait dialog 256
expect messagebox "Conflict copy ..." "Syncthing left a conflict copy of A.QNB beside it: \"A.sync-conflict-20240305-143000-ABCDEF7.QNB\". A sync tool makes one when two computers changed the data file at the same time; it may hold records that A.QNB lacks.\n\nMerge its records into A.QNB? Records the same in both are kept once; where a name has different texts, both are kept, the copy's as \"NAME (2)\". The copy is then renamed to end in \".merged\"; it is never deleted."
answer "Conflict copy ..." Yes
expect messagebox "Conflict copy ..." "2 records of the conflict copy were added to A.QNB; it now holds 6 records. The copy is kept as \"A.sync-conflict-20240305-143000-ABCDEF7.QNB.merged\"."
answer "Conflict copy ..." OK
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Holiday plan" "Meeting notes" "Shopping list" "Shopping list (2)"
expect text dialog 256 control 1009 "A.QNB    6    30k Records"
expect file "A.sync-conflict-20240305-143000-ABCDEF7.QNB" missing
expect file "A.sync-conflict-20240305-143000-ABCDEF7.QNB.merged" size 194210
expect file "A.QNB" at 164170 text "Shopping list (2)\0"
expect file "A.QNB" at 164210 text "Milk\r\nBread\r\nApples\r\nCoffee beans\r\nTea\0"
expect file "A.QNB" at 194252 text "Lisbon in June.\0"
expect file "A.QNB" at 44042 text "Milk\nBread\nApples\nCoffee beans\0"
run "qnb" "check" "A.QNB"

sync "A (Anna's conflicted copy 2024-03-05).QNB" from "SYNC.QNB"
expect messagebox "Conflict copy ..." "Dropbox left a conflict copy of A.QNB beside it: \"A (Anna's conflicted copy 2024-03-05).QNB\". A sync tool makes one when two computers changed the data file at the same time; it may hold records that A.QNB lacks.\n\nMerge its records into A.QNB? Records the same in both are kept once; where a name has different texts, both are kept, the copy's as \"NAME (2)\". The copy is then renamed to end in \".merged\"; it is never deleted."
answer "Conflict copy ..." No
expect no messagebox
expect file "A (Anna's conflicted copy 2024-03-05).QNB" size 194210
menu frame 256 item 229
wait dialog 230
drop dialog 230 control 235 files "A (Anna's conflicted copy 2024-03-05).QNB"
expect messagebox "Conflict copy ..." "\"A (Anna's conflicted copy 2024-03-05).QNB\" is a conflict copy of A.QNB that a sync tool left beside it, not a data file of its own. Put A.QNB on the list: Quillet then offers to merge the copy into it."
answer "Conflict copy ..." OK
expect items dialog 230 control 235 "$RUN/A.QNB" "$RUN/C.QNB"
click dialog 230 control 232
wait gone dialog 230
expect no messagebox

sync "C (conflicted copy 2024-03-05 143000).QNB" from "CBIG.QNB"
expect messagebox "Conflict copy ..." "Nextcloud left a conflict copy of C.QNB beside it: \"C (conflicted copy 2024-03-05 143000).QNB\". A sync tool makes one when two computers changed the data file at the same time; it may hold records that C.QNB lacks.\n\nMerge its records into C.QNB? Records the same in both are kept once; where a name has different texts, both are kept, the copy's as \"NAME (2)\". The copy is then renamed to end in \".merged\"; it is never deleted."
answer "Conflict copy ..." Yes
expect messagebox "Conflict copy ..." "1 record of the conflict copy does not fit C.QNB:\n  \"Long letter\": its text is 501 bytes longer than a record of 1k holds\n\nMerge the other records and leave these out? They stay in the copy, which is kept."
expect file "C.QNB" size 46084
answer "Conflict copy ..." Yes
expect messagebox "Conflict copy ..." "1 record of the conflict copy was added to C.QNB; it now holds 3 records. The copy is kept as \"C (conflicted copy 2024-03-05 143000).QNB.merged\"."
answer "Conflict copy ..." OK
expect file "C.QNB" size 47126
expect file "C.QNB" at 46086 text "Dentist\0"
expect file "C (conflicted copy 2024-03-05 143000).QNB.merged" size 56126
run "qnb" "check" "C.QNB"
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Holiday plan" "Meeting notes" "Shopping list" "Shopping list (2)"
click dialog 256 control 1006
expect exit 0
