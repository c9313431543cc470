# A record's text and files: exported from the Edit window with dialog 350
# (TEMP.DOC, the question before overwriting), a file dropped on the
# editor inserted at the cursor, a full record refusing one, drops of two
# files and on the View editor refused, and drags out of View and Add.
copy "$FIXTURES/A.QNB" "A.QNB"
copy "$FIXTURES/LONG.QNB" "LONG.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/LONG.QNB"
file "greeting.txt" text "Hello\r\n"
file "other.txt" text "x"

wait dialog 256
select dialog 256 control 1000 item "Shopping list"
click dialog 256 control 1001
wait dialog 3
context-menu dialog 3 control 502
popup item 511
wait dialog 350
expect title frame 350 "Save Current Record To Ascii File ..."
expect text dialog 350 control 351 "TEMP.DOC"
expect selection dialog 350 control 351 0 8
click dialog 350 control 352
wait gone dialog 350
expect file "TEMP.DOC" text "RECORD NAME : Shopping list\r\n\r\nMilk\r\nBread\r\nApples\r\nCoffee beans"
expect focus dialog 3 control 502

# An unsaved change is exported as it stands; No keeps the dialog.
key dialog 3 control 501 End
type " 2"
context-menu dialog 3 control 502
popup item 511
wait dialog 350
click dialog 350 control 352
expect messagebox "ATTENTION!" "File already exists! Do you want to overwrite it?"
answer "ATTENTION!" No
expect visible dialog 350
type dialog 350 control 351 "list.txt"
click dialog 350 control 352
wait gone dialog 350
expect file "list.txt" text "RECORD NAME : Shopping list 2\r\n\r\nMilk\r\nBread\r\nApples\r\nCoffee beans"
expect file "TEMP.DOC" text "RECORD NAME : Shopping list\r\n\r\nMilk\r\nBread\r\nApples\r\nCoffee beans"

# A file that cannot be written is reported.
context-menu dialog 3 control 502
popup item 511
wait dialog 350
type dialog 350 control 351 "nodir/x.txt"
click dialog 350 control 352
expect messagebox "Error ..." "File was NOT saved."
answer "Error ..." OK
expect file "nodir" missing

# A module of the list is not overwritten.
context-menu dialog 3 control 502
popup item 511
wait dialog 350
type dialog 350 control 351 "LONG.QNB"
click dialog 350 control 352
answer "ATTENTION!" Yes
expect messagebox "Error ..." "File was NOT saved. A data file of the module list is not overwritten by an export."
answer "Error ..." OK
expect file "LONG.QNB" size 104084

# A file dropped on the editor goes in at the cursor.
drop dialog 3 control 502 files "greeting.txt"
expect dragover accepted
expect text dialog 3 control 502 "Hello\nMilk\nBread\nApples\nCoffee beans"
expect text dialog 3 control 514 "29959"
drop dialog 3 control 502 files "greeting.txt" "other.txt"
expect dragover refused
click dialog 3 control 504
wait gone dialog 3

# View: a drop is refused; the record leaves as a file.
click dialog 256 control 1002
wait dialog 440
drop dialog 440 control 442 files "other.txt"
expect dragover refused
mark
drag start dialog 440 control 442
drag outside
expect dragout "Shopping list"
click dialog 440 control 443
wait gone dialog 440

# A full record takes no file.
click dialog 256 control 1008
expect text dialog 256 control 1009 "LONG.QNB    2    30k Records"
select dialog 256 control 1000 item "Full record"
click dialog 256 control 1001
wait dialog 3
expect text dialog 3 control 514 "0"
drop dialog 3 control 502 files "other.txt"
expect messagebox "Error ..." "Record full! Start a new record."
answer "Error ..." OK
expect text dialog 3 control 514 "0"
click dialog 3 control 504
wait gone dialog 3

# Add: no drag without a name; with one, the typed text leaves.
click dialog 256 control 1003
wait dialog 2
type dialog 2 control 402 "Typed text"
mark
drag start dialog 2 control 402
expect dragout none
type dialog 2 control 102 "New note"
drag start dialog 2 control 402
drag outside
expect dragout "New note"
drop dialog 2 control 402 files "greeting.txt"
expect text dialog 2 control 402 "Typed textHello\n"
click dialog 2 control 404
wait gone dialog 2
click dialog 256 control 1006
expect exit 0
