# Edit: text and name changed and written back into the record's own
# slot, the list sorted again; the other slots and the file's size stay.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"

wait dialog 256
select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1001
wait dialog 3
expect title frame 3 "Edit Record       Module : A.QNB       30k"
expect text dialog 3 control 501 "Garden plan"
expect text dialog 3 control 502 "Tomatoes along the south fence, beans by the shed."
expect text dialog 3 control 514 "29949"
expect color dialog 3 control 503 foreground 0xCC0000
expect windowlist contains "Quillet Edit Window"
expect windowlist lacks "Quillet"
expect disabled dialog 256 control 1002
expect enabled dialog 256 control 1001
expect disabled dialog 256 control 1003

key dialog 3 control 502 Ctrl+End
type " Peas too."
expect text dialog 3 control 514 "29939"
click dialog 3 control 503
wait gone dialog 3
expect file "A.QNB" size 164168
expect file "A.QNB" at 104084 hex "02 00"
expect file "A.QNB" at 104086 text "Garden plan\0"
expect file "A.QNB" at 104126 text "Tomatoes along the south fence, beans by the shed. Peas too.\0"
# The slots around it are as they were.
expect file "A.QNB" at 74084 text "Tuesday: budget review.\nAction: send the figures to Anna.\0"
expect file "A.QNB" at 134168 text "Frank Herbert, 1965. Re-read chapter 3.\0"
expect selected dialog 256 control 1000 "Garden plan"
expect focus dialog 256 control 1000
expect windowlist contains "Quillet"
expect windowlist lacks "Quillet Edit Window"

# A new name: the index entry and the slot header take it; the list is
# sorted again with the record selected.
click dialog 256 control 1001
wait dialog 3
key dialog 3 control 501 Home Shift+End Delete
type dialog 3 control 501 "Vegetable garden"
click dialog 3 control 503
wait gone dialog 3
expect items dialog 256 control 1000 "Book: Dune" "Meeting notes" "Shopping list" "Vegetable garden"
expect selected dialog 256 control 1000 "Vegetable garden"
expect file "A.QNB" at 88 hex "02 00"
expect file "A.QNB" at 92 text "Vegetable garden\0"
expect file "A.QNB" at 104086 text "Vegetable garden\0"
expect text dialog 256 control 1009 "A.QNB    4    30k Records"

# Another record's name, in another letter case, is refused; OK goes back
# to the name, Cancel drops the changes.
click dialog 256 control 1001
wait dialog 3
key dialog 3 control 501 Home Shift+End Delete
type dialog 3 control 501 "shopping LIST"
click dialog 3 control 503
expect messagebox "Error ..." "Duplicate Record Name! Please use another name."
answer "Error ..." OK
expect focus dialog 3 control 501
key dialog 3 control 501 Home Shift+End Delete
type dialog 3 control 501 "ab"
click dialog 3 control 503
expect messagebox "Error ..." "You must enter a Record Name at least 3 characters long to save a Record"
answer "Error ..." Cancel
wait gone dialog 3
expect file "A.QNB" at 104086 text "Vegetable garden\0"
expect items dialog 256 control 1000 "Book: Dune" "Meeting notes" "Shopping list" "Vegetable garden"

# Cancel drops a changed text.
click dialog 256 control 1001
wait dialog 3
type dialog 3 control 502 "Dropped. "
click dialog 3 control 504
wait gone dialog 3
expect file "A.QNB" at 104126 text "Tomatoes along the south fence, beans by the shed. Peas too.\0"
click dialog 256 control 1006
expect exit 0
