# Add: a name and a text typed and saved go to the next slot and index
# entry; short names and taken names are refused; Escape and No store
# nothing.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"

wait dialog 256
click dialog 256 control 1003
wait dialog 2
expect title frame 2 "Add Record       Module : A.QNB       30k"
expect text dialog 2 control 410 "29999"
expect text dialog 2 control 524 "Line : 1"
expect focus dialog 2 control 102
expect disabled frame 256
expect windowlist contains "Quillet Add Window"
expect windowlist lacks "Quillet"

type dialog 2 control 102 "ab"
click dialog 2 control 403
expect messagebox "Error ..." "You must enter a Record Name at least 3 characters long to add a Record"
answer "Error ..." OK
expect focus dialog 2 control 102
key dialog 2 control 102 Home Shift+End Delete
type dialog 2 control 102 "garden PLAN"
click dialog 2 control 403
expect messagebox "Error ..." "Duplicate Record Name! Please use another name."
answer "Error ..." OK
expect focus dialog 2 control 102

# Enter in the name field goes on to the editor; a line break counts two.
key dialog 2 control 102 Home Shift+End Delete
type dialog 2 control 102 "Pie\n"
expect focus dialog 2 control 402
type "Flour\nButter"
expect text dialog 2 control 410 "29986"
expect text dialog 2 control 524 "Line : 2"
click dialog 2 control 403
wait gone dialog 2
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Meeting notes" "Pie" "Shopping list"
expect selected dialog 256 control 1000 "Pie"
expect focus dialog 256 control 1000
expect text dialog 256 control 1009 "A.QNB    5    30k Records"
expect windowlist contains "Quillet"
# Slot 4 and index entry 4; what was there before is unchanged.
expect file "A.QNB" size 194210
expect file "A.QNB" at 164168 hex "00 00"
expect file "A.QNB" at 164170 text "Pie\0"
expect file "A.QNB" at 164210 text "Flour\r\nButter\0"
expect file "A.QNB" at 176 hex "04 00"
expect file "A.QNB" at 180 text "Pie\0"
expect file "A.QNB" at 0 hex "00 00 30 75"
expect file "A.QNB" at 4 text "Shopping list\0"
expect file "A.QNB" at 134168 text "Frank Herbert, 1965. Re-read chapter 3.\0"

# A name of exactly three characters; an empty text.
click dialog 256 control 1003
wait dialog 2
type dialog 2 control 102 "Abc"
click dialog 2 control 403
wait gone dialog 2
expect file "A.QNB" size 224252
expect file "A.QNB" at 194252 hex "00"
expect selected dialog 256 control 1000 "Abc"

# Escape, then No: nothing is stored.
click dialog 256 control 1003
wait dialog 2
type dialog 2 control 102 "Not kept"
key dialog 2 control 102 Escape
expect messagebox "Save File?" "Press Yes to save, No to discard, or Cancel to abort operation."
answer "Save File?" No
wait gone dialog 2
expect count dialog 256 control 1000 6
expect file "A.QNB" size 224252
# The frame's close asks too; Yes saves.
click dialog 256 control 1003
wait dialog 2
type dialog 2 control 102 "Kept"
close dialog 2
answer "Save File?" Yes
wait gone dialog 2
expect count dialog 256 control 1000 7
expect file "A.QNB" at 224254 text "Kept\0"
click dialog 256 control 1006
expect exit 0
