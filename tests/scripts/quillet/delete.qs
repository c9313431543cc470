# Delete answered No and Yes, of the last item and of a middle one.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"

wait dialog 256
select dialog 256 control 1000 item "Shopping list"
click dialog 256 control 1005
expect messagebox "Are You Sure ..." "Are you sure you want to delete 'Shopping list' ?"
answer "Are You Sure ..." No
expect count dialog 256 control 1000 4
expect selected dialog 256 control 1000 3
expect file "A.QNB" size 164168

click dialog 256 control 1005
answer "Are You Sure ..." Yes
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Meeting notes"
# The last item went: the new last item is selected.
expect selected dialog 256 control 1000 "Meeting notes"
expect text dialog 256 control 1009 "A.QNB    3    30k Records"
expect file "A.QNB" size 134126
expect focus dialog 256 control 1000

select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1005
expect messagebox "Are You Sure ..." "Are you sure you want to delete 'Garden plan' ?"
key Enter
# The default button of the question is No.
expect count dialog 256 control 1000 3
click dialog 256 control 1005
answer "Are You Sure ..." Yes
expect items dialog 256 control 1000 "Book: Dune" "Meeting notes"
# A middle item went: the same position now shows the next name.
expect selected dialog 256 control 1000 1
expect file "A.QNB" size 104084
expect messagebox log "Are You Sure ..." "Are you sure you want to delete 'Shopping list' ?" "Are You Sure ..." "Are you sure you want to delete 'Shopping list' ?" "Are You Sure ..." "Are you sure you want to delete 'Garden plan' ?" "Are You Sure ..." "Are you sure you want to delete 'Garden plan' ?"
click dialog 256 control 1006
expect exit 0
