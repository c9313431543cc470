# A damaged history never stops the data file: its versions cannot be
# shown (told once per window asked), and saves and deletes go on without
# keeping the old record, which the user is told once; the history file is
# left as it is for qnb repair.
copy "$FIXTURES/HIST.QNB" "H.QNB"
file "H.QNB-history" text "This is no history of Quillet: its bytes were overwritten by another program."
file "QUILLET.DAT" records 255 50 "$RUN/H.QNB"

wait dialog 256
select dialog 256 control 1000 item "Shopping list"
context-menu dialog 256 control 1000
popup item 663
expect messagebox "Error ..." "The history of H.QNB is damaged (not a history file of Quillet), so its kept versions cannot be shown. The data file itself is not touched: 'qnb check' tells more, and 'qnb repair' mends the history."
answer "Error ..." OK
expect no messagebox
context-menu dialog 256 control 1000
popup item 668
expect messagebox "Error ..." "The history of H.QNB is damaged (not a history file of Quillet), so its kept versions cannot be shown. The data file itself is not touched: 'qnb check' tells more, and 'qnb repair' mends the history."
answer "Error ..." OK

click dialog 256 control 1001
wait dialog 3
key dialog 3 control 502 Ctrl+End
type "\nButter"
click dialog 3 control 503
expect messagebox "Attention!" "Your change was made, but the record as it was could not be kept in the history of H.QNB: the history is damaged or cannot be written. Until it is mended, older versions are not kept. 'qnb check' tells more, and 'qnb repair' mends the history."
answer "Attention!" OK
wait gone dialog 3
expect file "H.QNB" at 44042 text "Milk\r\nEggs\r\nBread\r\nButter\0"
expect file "H.QNB-history" text "This is no history of Quillet: its bytes were overwritten by another program."

# Told once: the next save and a delete go on without a word.
mark
click dialog 256 control 1001
wait dialog 3
type dialog 3 control 502 "More. "
click dialog 3 control 503
wait gone dialog 3
select dialog 256 control 1000 item "Recipes"
click dialog 256 control 1005
answer "Are You Sure ..." Yes
expect items dialog 256 control 1000 "Shopping list"
expect messagebox log "Are You Sure ..." "Are you sure you want to delete 'Recipes' ?"
expect file "H.QNB-history" text "This is no history of Quillet: its bytes were overwritten by another program."
click dialog 256 control 1006
expect exit 0
