# Two copies of the program on one module. While this copy shows the
# module, the other deletes "Shopping list" (the last record moves into its
# slot). This copy's list shows the module as it now is at once, with the
# selected name still selected; its Delete of "Book: Dune" is then made
# against the module as it is, and every name keeps its own text.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"

wait dialog 256
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Meeting notes" "Shopping list"
select dialog 256 control 1000 item "Meeting notes"
run copy "copies/delete_shopping_list.qs"
expect file "A.QNB" size 134126
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Meeting notes"
expect selected dialog 256 control 1000 "Meeting notes"
expect text dialog 256 control 1009 "A.QNB    3    30k Records"
expect file "A.QNB" at 4 text "Book: Dune\0"
expect file "A.QNB" at 44002 text "Book: Dune\0"

select dialog 256 control 1000 item "Book: Dune"
click dialog 256 control 1005
answer "Are You Sure ..." Yes
expect items dialog 256 control 1000 "Garden plan" "Meeting notes"
expect no messagebox
expect file "A.QNB" size 104084
expect file "A.QNB" at 4 text "Garden plan\0"
expect file "A.QNB" at 48 text "Meeting notes\0"
expect file "A.QNB" at 44002 text "Garden plan\0"
expect file "A.QNB" at 44042 text "Tomatoes along the south fence, beans by the shed.\0"
expect file "A.QNB" at 74044 text "Meeting notes\0"
expect file "A.QNB" at 74084 text "Tuesday: budget review.\nAction: send the figures to Anna.\0"
click dialog 256 control 1006
expect exit 0
