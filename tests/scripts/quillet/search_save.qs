# Save All of the results: FOUND.DOC in the current folder first, every
# result from two modules in list order as export blocks, the beep; the
# overwrite question and another name; the name results saved the same
# way; a result that cannot be read left out and told; a module of the
# list never overwritten.
copy "$FIXTURES/SA.QNB" "SA.QNB"
copy "$FIXTURES/SB.QNB" "SB.QNB"
copy "$FIXTURES/SC.QNB" "SC.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/SA.QNB" "$RUN/SB.QNB" "$RUN/SC.QNB"

wait dialog 256
click dialog 256 control 1004
wait dialog 4
type dialog 4 control 701 "The harbour"
check dialog 4 control 604 on
check dialog 4 control 607 on
click dialog 4 control 443
wait dialog 690
expect items dialog 690 control 691 "Harbour log" "Ferry times"
click dialog 690 control 698
wait dialog 370
expect text dialog 370 control 371 "$RUN/FOUND.DOC"
mark
click dialog 370 control 1
wait gone dialog 370
wait idle
expect beeps 2400/100
expect file "FOUND.DOC" text "Record Name : Harbour log\r\n\r\nBoats left the harbour at dawn.\r\nThe harbour was quiet.\r\n\r\n\r\n\r\n\r\n\r\nRecord Name : Ferry times\r\n\r\nThe harbour ferry leaves at 9.\r\n\r\n\r\n\r\n\r\n\r\n"
expect focus dialog 690 control 691

click dialog 690 control 698
wait dialog 370
expect text dialog 370 control 371 "$RUN/FOUND.DOC"
click dialog 370 control 1
expect messagebox "ATTENTION!" "File already exists. Overwrite it?"
answer "ATTENTION!" Cancel
expect visible dialog 370
key dialog 370 control 371 Ctrl+A
type dialog 370 control 371 "$RUN/SB.QNB"
click dialog 370 control 1
answer "ATTENTION!" OK
expect messagebox "Error!" "File was NOT saved. A data file of the module list is not overwritten by an export."
answer "Error!" OK
expect file "SB.QNB" size 52084
click dialog 690 control 698
wait dialog 370
expect text dialog 370 control 371 "$RUN/SB.QNB"
key dialog 370 control 371 Ctrl+A
type dialog 370 control 371 "$RUN/two.txt"
click dialog 370 control 1
wait gone dialog 370
wait idle
expect file "two.txt" contains "Record Name : Ferry times\r\n\r\n"
click dialog 690 control 696
wait gone dialog 690

# The name results: their records, named as their slot headers name them.
click dialog 256 control 1004
wait dialog 4
type dialog 4 control 701 "harbour"
check dialog 4 control 604 off
check dialog 4 control 605 on
click dialog 4 control 443
wait dialog 690
expect items dialog 690 control 691 "HARBOUR LOG" "HARBOUR WALK"
remove "SA.QNB"
click dialog 690 control 698
wait dialog 370
key dialog 370 control 371 Ctrl+A
type dialog 370 control 371 "$RUN/names.txt"
mark
click dialog 370 control 1
expect messagebox "Attention!" "1 of the results could NOT be read; the file holds the others."
answer "Attention!" OK
expect beeps 2400/100
expect file "names.txt" text "Record Name : harbour walk\r\n\r\nA walk along the Harbour.\r\n\r\n\r\n\r\n\r\n\r\n"
click dialog 690 control 696
wait gone dialog 690
click dialog 256 control 1006
expect exit 0
