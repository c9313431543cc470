# Two copies of the program on one module. This copy edits "Garden plan"
# while the other deletes it ("Book: Dune" moves into its slot). Saving
# the edit, made against the index this copy loaded, is refused and the
# list shown afresh; saved again, the Edit window finds its record gone
# and says so. "Book: Dune" is never written over, and the text stays in
# the window for the user to keep.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"

wait dialog 256
select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1001
wait dialog 3
key dialog 3 control 502 Ctrl+End
type " Peas too."
run copy "copies/delete_garden_plan.qs"
click dialog 3 control 503
expect messagebox "Error ..." "data file was changed by another program! Your change was NOT made; the list now shows the data file as it is."
answer "Error ..." OK
expect items dialog 256 control 1000 "Book: Dune" "Meeting notes" "Shopping list"
click dialog 3 control 503
expect messagebox "Error ..." "This record is no longer in the data file: another program removed or renamed it. Its text is still here; add it as a new record to keep it."
answer "Error ..." OK
expect text dialog 3 control 502 "Tomatoes along the south fence, beans by the shed. Peas too."
expect file "A.QNB" size 134126
expect file "A.QNB" at 104086 text "Book: Dune\0"
expect file "A.QNB" at 104126 text "Frank Herbert, 1965. Re-read chapter 3.\0"
close dialog 3
answer "Save File?" No
wait gone dialog 3
click dialog 256 control 1006
expect exit 0
expect file "A.QNB" at 104126 text "Frank Herbert, 1965. Re-read chapter 3.\0"
