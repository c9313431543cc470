# Move of a record from the middle and from the end of the list, and into
# the current module itself.
copy "$FIXTURES/A.QNB" "A.QNB"
copy "$FIXTURES/B.QNB" "B.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/B.QNB"

wait dialog 256
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Meeting notes" "Shopping list"
select dialog 256 control 1000 item "Garden plan"
context-menu dialog 256 control 1000
popup item 662
wait dialog 8
select dialog 8 control 664 item "$RUN/B.QNB"
click dialog 8 control 1
wait gone dialog 8
expect beeps 100/50 300/60 700/70 1300/80 2100/90 3100/100
expect items dialog 256 control 1000 "Book: Dune" "Meeting notes" "Shopping list"
# The same position shows the next name.
expect selected dialog 256 control 1000 1
expect focus dialog 256 control 1000
expect text dialog 256 control 1009 "A.QNB    3    30k Records"
expect file "A.QNB" size 134126
expect file "B.QNB" size 60168

# The last item: the one before it is selected.
mark
select dialog 256 control 1000 item "Shopping list"
context-menu dialog 256 control 1000
popup item 662
wait dialog 8
select dialog 8 control 664 item "$RUN/B.QNB"
click dialog 8 control 1
wait gone dialog 8
expect beeps 100/50 300/60 700/70 1300/80 2100/90 3100/100
expect items dialog 256 control 1000 "Book: Dune" "Meeting notes"
expect selected dialog 256 control 1000 "Meeting notes"
expect file "A.QNB" size 104084
expect file "B.QNB" size 64210

# Into the current module: the record ends up under its new name.
select dialog 256 control 1000 item "Book: Dune"
context-menu dialog 256 control 1000
popup item 662
wait dialog 8
select dialog 8 control 664 item "$RUN/A.QNB"
click dialog 8 control 1
wait dialog 9
type dialog 9 control 665 "Dune, the book"
click dialog 9 control 1
wait gone dialog 9
expect items dialog 256 control 1000 "Dune, the book" "Meeting notes"
expect text dialog 256 control 1009 "A.QNB    2    30k Records"
expect file "A.QNB" size 104084
click dialog 256 control 1006
expect exit 0
