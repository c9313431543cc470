# A module of the list changed by other programs while Quillet runs, the
# ways they change it: a sync tool writes another computer's module beside
# it and renames it over, qnb adds a record in place, and a sync tool
# brings a new module list. Each time the main list shows the module as it
# now is, the selected name stays selected, the status line follows, and
# nothing is asked.
copy "$FIXTURES/A.QNB" "A.QNB"
copy "$FIXTURES/SYNC.QNB" "SYNC.QNB"
copy "$FIXTURES/C.QNB" "C.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"
file "LIST2.DAT" records 255 50 "$RUN/C.QNB" "$RUN/A.QNB"
file "tea.txt" text "Green, no sugar."

wait dialog 256
select dialog 256 control 1000 item "Meeting notes"
expect text dialog 256 control 1009 "A.QNB    4    30k Records"

sync "A.QNB" from "SYNC.QNB"
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Holiday plan" "Meeting notes" "Shopping list"
expect selected dialog 256 control 1000 "Meeting notes"
expect text dialog 256 control 1009 "A.QNB    5    30k Records"

run "qnb" "add" "A.QNB" "Tea" "tea.txt"
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Holiday plan" "Meeting notes" "Shopping list" "Tea"
expect selected dialog 256 control 1000 "Meeting notes"
expect text dialog 256 control 1009 "A.QNB    6    30k Records"
run "qnb" "check" "A.QNB"

# The new list names C.QNB as well; A.QNB stays the current module.
sync "QUILLET.DAT" from "LIST2.DAT"
expect text dialog 256 control 1009 "A.QNB    6    30k Records"
expect file "QUILLET.DAT" records 255 50 "$RUN/C.QNB" "$RUN/A.QNB"
click dialog 256 control 1008
expect text dialog 256 control 1009 "C.QNB    2    1k Records"
expect items dialog 256 control 1000 "Car service" "Plumber"
expect messagebox log none

# What the program writes itself is no other program's change.
select dialog 256 control 1000 item "Plumber"
click dialog 256 control 1005
answer "Are You Sure ..." Yes
expect items dialog 256 control 1000 "Car service"
expect messagebox log "Are You Sure ..." "Are you sure you want to delete 'Plumber' ?"
click dialog 256 control 1006
expect exit 0
