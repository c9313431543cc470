# Undo in the Add window's popup: disabled and beeping while the new
# record holds nothing to undo, enabled once something is typed, pasted
# or stamped, one step a choice and disabled after it until the next
# change; Ctrl+Z goes on from there and Save writes what is left.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"
clock 2024-03-05 14:30:00
env LC_ALL C

wait dialog 256
click dialog 256 control 1003
wait dialog 2
context-menu dialog 2 control 402
expect disabled popup menu 459
popup dismiss
mark
command dialog 2 459
expect beeps 400/100

type dialog 2 control 102 "Undone"
type dialog 2 control 402 "one two "
context-menu dialog 2 control 402
expect enabled popup menu 459
popup item 456
expect text dialog 2 control 402 "one two 2:30:00 p.m.  Tue  3/05/24 "
context-menu dialog 2 control 402
popup item 459
expect text dialog 2 control 402 "one two "
context-menu dialog 2 control 402
expect disabled popup menu 459
popup dismiss
expect text dialog 2 control 410 "29991"

# The next change enables it again; Ctrl+Z takes the words back one by one.
select dialog 2 control 402 text 0 3
key dialog 2 control 402 Ctrl+C
key dialog 2 control 402 Ctrl+End
key dialog 2 control 402 Ctrl+V
expect text dialog 2 control 402 "one two one"
context-menu dialog 2 control 402
expect enabled popup menu 459
popup dismiss
key dialog 2 control 402 Ctrl+Z
expect text dialog 2 control 402 "one two "
key dialog 2 control 402 Ctrl+Z
expect text dialog 2 control 402 "one "
mark
context-menu dialog 2 control 402
popup item 459
expect text dialog 2 control 402 ""
expect beeps none
command dialog 2 459
expect beeps 400/100
key dialog 2 control 402 Ctrl+Y
expect text dialog 2 control 402 "one "
click dialog 2 control 403
wait gone dialog 2
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Meeting notes" "Shopping list" "Undone"
expect file "A.QNB" contains "one \0"
click dialog 256 control 1006
expect exit 0
