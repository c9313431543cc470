# Closing the Edit window: the "Save File?" question answered Cancel, No
# and Yes, from Escape and from the frame; "Save now" writes and stays.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"

wait dialog 256
select dialog 256 control 1000 item "Book: Dune"
click dialog 256 control 1001
wait dialog 3
type dialog 3 control 502 "Good. "
key dialog 3 control 502 Escape
expect messagebox "Save File?" "Press Yes to save, No to discard, or Cancel to abort operation."
answer "Save File?" Cancel
expect text dialog 3 control 502 "Good. Frank Herbert, 1965. Re-read chapter 3."
close dialog 3
answer "Save File?" No
wait gone dialog 3
expect file "A.QNB" at 134168 text "Frank Herbert, 1965. Re-read chapter 3.\0"

click dialog 256 control 1001
wait dialog 3
type dialog 3 control 502 "Good. "
close dialog 3
answer "Save File?" Yes
wait gone dialog 3
expect file "A.QNB" at 134168 text "Good. Frank Herbert, 1965. Re-read chapter 3.\0"

# Yes with a name too short: the short-name message, OK keeps the window.
click dialog 256 control 1001
wait dialog 3
key dialog 3 control 501 Home Shift+End Delete
type dialog 3 control 501 "Du"
key dialog 3 control 501 Escape
answer "Save File?" Yes
expect messagebox "Error ..." "You must enter a Record Name at least 3 characters long to save a Record"
answer "Error ..." OK
expect visible dialog 3

# Save now: a short name is refused without writing; a good one is
# written, the window stays, the list follows.
context-menu dialog 3 control 502
popup item 515
expect messagebox "Attention!" "Record name must be at least 3 characters long ..."
answer "Attention!" OK
expect focus dialog 3 control 501
type dialog 3 control 501 "ne, the novel"
mark
context-menu dialog 3 control 502
popup item 515
expect beeps 900/50 1200/50 1500/50
expect visible dialog 3
expect file "A.QNB" at 136 text "Dune, the novel\0"
expect file "A.QNB" at 134128 text "Dune, the novel\0"
expect items dialog 256 control 1000 "Dune, the novel" "Garden plan" "Meeting notes" "Shopping list"
expect selected dialog 256 control 1000 "Dune, the novel"
# The main window's Edit on the record the window holds reloads nothing.
type dialog 3 control 502 "Kept. "
click dialog 256 control 1001
expect text dialog 3 control 502 "Kept. Good. Frank Herbert, 1965. Re-read chapter 3."
# Another record replaces it, without a question.
select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1001
expect text dialog 3 control 501 "Garden plan"
expect text dialog 3 control 502 "Tomatoes along the south fence, beans by the shed."
expect no messagebox
# The record's own name is refused while another entry is selected.
select dialog 256 control 1000 item "Meeting notes"
click dialog 3 control 503
expect messagebox "Error ..." "Duplicate Record Name! Please use another name."
answer "Error ..." OK
# Save now refuses another record's name: no two records share one.
key dialog 3 control 501 Home Shift+End Delete
type dialog 3 control 501 "MEETING notes"
context-menu dialog 3 control 502
popup item 515
expect messagebox "Error ..." "Duplicate Record Name! Please use another name."
answer "Error ..." OK
expect file "A.QNB" at 92 text "Garden plan\0"
click dialog 3 control 504
wait gone dialog 3
expect file "A.QNB" size 164168
expect file "A.QNB" at 134168 text "Good. Frank Herbert, 1965. Re-read chapter 3.\0"
click dialog 256 control 1006
expect exit 0
