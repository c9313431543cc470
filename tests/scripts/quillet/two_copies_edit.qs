# Two copies of the program on one module. This copy edits "Garden plan"
# while the other deletes it ("Book: Dune" moves into its slot). The list
# shows the module as it now is at once, and the Edit window's title says
# the record is gone; saving it adds the text typed as a new record and
# says so. "Book: Dune" is never written over, and nothing typed is lost.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"

wait dialog 256
select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1001
wait dialog 3
key dialog 3 control 502 Ctrl+End
type " Peas too."
run copy "copies/delete_garden_plan.qs"
expect items dialog 256 control 1000 "Book: Dune" "Meeting notes" "Shopping list"
expect title frame 3 "Edit Record       Module : A.QNB       30k   (no longer in the data file)"
click dialog 3 control 503
expect messagebox "Attention!" "This record was no longer in the data file: another program removed or renamed it. Your text was saved as a new record, \"Garden plan\"."
answer "Attention!" OK
wait gone dialog 3
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Meeting notes" "Shopping list"
expect selected dialog 256 control 1000 "Garden plan"
expect file "A.QNB" size 164168
expect file "A.QNB" at 92 text "Book: Dune\0"
expect file "A.QNB" at 104086 text "Book: Dune\0"
expect file "A.QNB" at 104126 text "Frank Herbert, 1965. Re-read chapter 3.\0"
expect file "A.QNB" at 136 text "Garden plan\0"
expect file "A.QNB" at 134128 text "Garden plan\0"
expect file "A.QNB" at 134168 text "Tomatoes along the south fence, beans by the shed. Peas too.\0"
click dialog 256 control 1006
expect exit 0
