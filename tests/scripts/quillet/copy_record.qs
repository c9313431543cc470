# Copy of a record to another module, to the full and to the current one:
# the target chooser, the name taken (renamed, then cancelled), the full
# target, and the completion signal.
copy "$FIXTURES/A.QNB" "A.QNB"
copy "$FIXTURES/C.QNB" "C.QNB"
copy "$FIXTURES/N999.QNB" "N999.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/C.QNB" "$RUN/N999.QNB"

wait dialog 256
select dialog 256 control 1000 item "Garden plan"
context-menu dialog 256 control 1000
popup item 661
wait dialog 8
expect title frame 8 "Select target for copy operation"
expect items dialog 8 control 664 "$RUN/A.QNB" "$RUN/C.QNB" "$RUN/N999.QNB"
expect selected dialog 8 control 664 0
select dialog 8 control 664 item "$RUN/C.QNB"
click dialog 8 control 1
wait gone dialog 8
expect beeps 100/50 300/60 700/70 1300/80 2100/90 3100/100
# C.QNB now holds a third record of 1000 bytes; the current module is as it was.
expect file "C.QNB" size 47126
expect file "C.QNB" at 92 text "Garden plan\0"
expect file "C.QNB" at 46086 text "Garden plan\0"
expect file "C.QNB" at 46126 text "Tomatoes along the south fence, beans by the shed.\0"
expect file "A.QNB" size 164168
expect text dialog 256 control 1009 "A.QNB    4    30k Records"
expect selected dialog 256 control 1000 "Garden plan"

# Again: the name is taken there (in any letter case), a beep per clash.
mark
context-menu dialog 256 control 1000
popup item 661
wait dialog 8
select dialog 8 control 664 item "$RUN/C.QNB"
click dialog 8 control 1
wait dialog 9
expect title frame 9 "Record name already exists!"
expect beeps 1200/50
type dialog 9 control 665 "GARDEN PLAN"
click dialog 9 control 1
wait dialog 9
expect beeps 1200/50 1200/50
type dialog 9 control 665 "Gp"
click dialog 9 control 1
expect messagebox "Error ..." "You must enter a Record Name at least 3 characters long to add a Record"
answer "Error ..." OK
select dialog 9 control 665 text 0 2
type dialog 9 control 665 "Garden plan 2"
click dialog 9 control 1
wait gone dialog 9
expect beeps 1200/50 1200/50 100/50 300/60 700/70 1300/80 2100/90 3100/100
expect file "C.QNB" size 48168
expect file "C.QNB" at 136 text "Garden plan 2\0"
expect file "C.QNB" at 47128 text "Garden plan 2\0"

# Cancelled in the new-name dialog: nothing is written.
mark
context-menu dialog 256 control 1000
popup item 661
wait dialog 8
select dialog 8 control 664 item "$RUN/C.QNB"
click dialog 8 control 1
wait dialog 9
click dialog 9 control 2
wait gone dialog 9
expect beeps 1200/50
expect file "C.QNB" size 48168
expect text dialog 256 control 1009 "A.QNB    4    30k Records"

# Cancel in the target chooser does nothing.
mark
context-menu dialog 256 control 1000
popup item 661
wait dialog 8
click dialog 8 control 2
wait gone dialog 8
expect beeps none

# A target of 999 records takes one more; then it is full.
select dialog 256 control 1000 item "Book: Dune"
context-menu dialog 256 control 1000
popup item 661
wait dialog 8
select dialog 8 control 664 item "$RUN/N999.QNB"
click dialog 8 control 1
wait gone dialog 8
expect beeps 100/50 300/60 700/70 1300/80 2100/90 3100/100
expect file "N999.QNB" size 1086000
mark
select dialog 256 control 1000 item "Meeting notes"
context-menu dialog 256 control 1000
popup item 661
wait dialog 8
select dialog 8 control 664 item "$RUN/N999.QNB"
click dialog 8 control 1
expect messagebox "Operation can NOT be completed ..." "Target data file is full!"
answer "Operation can NOT be completed ..." OK
expect beeps none
expect file "N999.QNB" size 1086000
expect text dialog 256 control 1009 "A.QNB    4    30k Records"

# The current module itself: a duplicate under a new name, shown selected.
select dialog 256 control 1000 item "Shopping list"
context-menu dialog 256 control 1000
popup item 661
wait dialog 8
select dialog 8 control 664 item "$RUN/A.QNB"
click dialog 8 control 1
wait dialog 9
type dialog 9 control 665 "Shopping list (copy)"
click dialog 9 control 1
wait gone dialog 9
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Meeting notes" "Shopping list" "Shopping list (copy)"
expect selected dialog 256 control 1000 "Shopping list (copy)"
expect text dialog 256 control 1009 "A.QNB    5    30k Records"
expect file "A.QNB" size 194210
expect file "A.QNB" at 164170 text "Shopping list (copy)\0"
expect file "A.QNB" at 164210 text "Milk\nBread\nApples\nCoffee beans\0"
click dialog 256 control 1006
expect exit 0
