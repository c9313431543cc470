# Save ALL from the main list's popup menu: FOUND.DOC offered in the
# folder, the three records as export blocks in name order and one beep;
# the question before the file is overwritten; a file that cannot be
# written is reported and leaves nothing behind; the module itself is
# refused.
copy "$FIXTURES/B.QNB" "B.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/B.QNB"

wait dialog 256
mark
context-menu dialog 256 control 1000
popup item 667
wait dialog 370
expect title frame 370 "Save All records to file"
expect text dialog 370 control 102 "Enter complete path and file name :"
expect text dialog 370 control 371 "$RUN/FOUND.DOC"
click dialog 370 control 1
wait gone dialog 370
expect file "FOUND.DOC" text "Record Name : Birthdays\r\n\r\nAnna 12 March\r\nTom 3 July\r\n\r\n\r\n\r\n\r\n\r\nRecord Name : Recipes\r\n\r\nPancakes: 2 eggs, 250 ml milk, 125 g flour.\r\n\r\n\r\n\r\n\r\n\r\nRecord Name : Travel\r\n\r\nTrain to Lyon at 9:12, seat 44.\r\n\r\n\r\n\r\n\r\n\r\n"
expect beeps 2400/100
expect messagebox log none

# The same name again: the question, Cancel keeps the dialog, OK
# overwrites.
context-menu dialog 256 control 1000
popup item 667
wait dialog 370
expect text dialog 370 control 371 "$RUN/FOUND.DOC"
click dialog 370 control 1
expect messagebox "ATTENTION!" "File already exists. Overwrite it?"
answer "ATTENTION!" Cancel
expect visible dialog 370
type dialog 370 control 371 "$RUN/missing/ALL.TXT"
click dialog 370 control 1
wait gone dialog 370
expect messagebox "Error!" "File was NOT saved."
answer "Error!" OK
expect file "missing" missing

context-menu dialog 256 control 1000
popup item 667
wait dialog 370
expect text dialog 370 control 371 "$RUN/missing/ALL.TXT"
type dialog 370 control 371 "ALL.TXT"
click dialog 370 control 1
wait gone dialog 370
expect file "ALL.TXT" contains "Record Name : Travel\r\n\r\nTrain to Lyon at 9:12, seat 44.\r\n\r\n\r\n\r\n\r\n\r\n"
expect file "ALL.TXT" size 211
expect beeps 2400/100 2400/100

# The module itself is never overwritten by its export.
context-menu dialog 256 control 1000
popup item 667
wait dialog 370
type dialog 370 control 371 "B.QNB"
click dialog 370 control 1
answer "ATTENTION!" OK
expect messagebox "Error!" "File was NOT saved. A data file of the module list is not overwritten by an export."
answer "Error!" OK
expect file "B.QNB" size 56126
expect beeps 2400/100 2400/100
click dialog 256 control 1006
expect exit 0
