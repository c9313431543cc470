# Dialog 11: names with another extension or a period in a folder are
# refused, an existing file is refused and never overwritten.
copy "$FIXTURES/C.QNB" "C.QNB"
copy "$FIXTURES/B.QNB" "OLD.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/C.QNB"
mkdir "MY.DIR"

wait dialog 256
menu frame 256 item 229
wait dialog 230
click dialog 230 control 236
wait dialog 11
expect title dialog 11 "Create new data file ..."
expect value dialog 11 control 383 1
type dialog 11 control 382 "NOTES.TXT"
click dialog 11 control 1
expect messagebox "Improper file name!" "Module name should include only letters and numbers with a valid default extention."
answer "Improper file name!" OK
click dialog 230 control 236
wait dialog 11
type dialog 11 control 382 "MY.DIR/NOTES"
click dialog 11 control 1
expect messagebox "Improper file name!" "Module name should include only letters and numbers with a valid default extention."
answer "Improper file name!" OK
click dialog 230 control 236
wait dialog 11
type dialog 11 control 382 "OLD"
click dialog 11 control 1
expect messagebox "ATTENTION!" "File already exists. Please use another name."
answer "ATTENTION!" OK
expect file "OLD.QNB" size 56126
click dialog 230 control 236
wait dialog 11
type dialog 11 control 382 "c.qnb"
click dialog 11 control 1
expect messagebox "Duplicate data file Name ..." "Module already on the list! If you want this to be the default then click twice on it's name in the list box."
answer "Duplicate data file Name ..." OK
# A name with the extension keeps its letters; spin value 30.
click dialog 230 control 236
wait dialog 11
type dialog 11 control 382 "big.qnb"
spin dialog 11 control 383 to 30
click dialog 11 control 1
expect items dialog 230 control 235 "$RUN/big.qnb" "$RUN/C.QNB"
expect file "big.qnb" size 44000
expect file "big.qnb" at 2 hex "30 75"
# Cancel leaves the new file on disk but not on the list.
click dialog 230 control 232
wait gone dialog 230
expect file "QUILLET.DAT" records 255 50 "$RUN/C.QNB"
expect file "big.qnb" exists
click dialog 256 control 1006
expect exit 0
