# Files become records: a file dropped on the main list, one chosen with
# Import File, a name already taken asked again, the prompt for a name;
# drops of two files, of a program and of the list's own record refused
# at drag-over; the selected record dragged out as a file.
copy "$FIXTURES/B.QNB" "B.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/B.QNB"
file "notes.txt" text "First line\r\nSecond line\r\n"
file "in/plan.txt" text "Plan"

wait dialog 256
drop dialog 256 control 1000 files "notes.txt"
expect dragover accepted
expect items dialog 256 control 1000 "Birthdays" "notes.txt" "Recipes" "Travel"
expect selected dialog 256 control 1000 "notes.txt"
expect text dialog 256 control 1009 "B.QNB    4    4k Records"
expect file "B.QNB" at 56128 text "notes.txt"
expect file "B.QNB" at 56168 text "First line\r\nSecond line\r\n\0"

drop dialog 256 control 1000 files "notes.txt" "in/plan.txt"
expect dragover refused
drop dialog 256 control 1000 files "/bin/true"
expect dragover refused
drag start dialog 256 control 1000
drag over dialog 256 control 1000 refused
drag cancel
expect count dialog 256 control 1000 4

# The same file again: its name is taken, another one is asked for.
drop dialog 256 control 1000 files "notes.txt"
wait dialog 9
type dialog 9 control 665 "More notes"
click dialog 9 control 1
wait gone dialog 9
expect items dialog 256 control 1000 "Birthdays" "More notes" "notes.txt" "Recipes" "Travel"

# Import File: the file chosen in the file dialog.
menu frame 256 item 99
wait dialog 680
double-click dialog 680 control 264 item "in"
select dialog 680 control 266 item "plan.txt"
click dialog 680 control 1
wait gone dialog 680
expect items dialog 256 control 1000 "Birthdays" "More notes" "notes.txt" "plan.txt" "Recipes" "Travel"
expect selected dialog 256 control 1000 "plan.txt"

# With "Prompt For Record Name" the name is asked for, also for a drop.
menu frame 256 item 121
drop dialog 256 control 1000 files "in/plan.txt"
wait dialog 80
type dialog 80 control 81 "Plan B"
click dialog 80 control 82
wait gone dialog 80
expect selected dialog 256 control 1000 "Plan B"
expect count dialog 256 control 1000 7

# The selected record leaves as a file.
mark
select dialog 256 control 1000 item "Recipes"
drag start dialog 256 control 1000
drag outside
expect dragout "Recipes"
click dialog 256 control 1006
expect exit 0
