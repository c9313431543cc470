# View: a record read-only, "<" and ">" through the list's order with
# wrapping, the main window usable while the view is open, and its Edit
# and the other commands held.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"

wait dialog 256
select dialog 256 control 1000 item "Shopping list"
click dialog 256 control 1002
wait dialog 440
expect title frame 440 "View Record       Module : A.QNB       30k"
expect text dialog 440 control 441 "Shopping list"
expect text dialog 440 control 442 "Milk\nBread\nApples\nCoffee beans"
# 30 bytes of text: the terminator's byte is never available.
expect text dialog 440 control 449 "29969"
expect text dialog 440 control 436 "Line : 1"
expect text dialog 440 control 386 "ww OFF"
expect focus dialog 440 control 442
expect windowlist lacks "Quillet"

# Read-only: typing changes nothing.
type dialog 440 control 442 "xyz"
expect text dialog 440 control 442 "Milk\nBread\nApples\nCoffee beans"
key dialog 440 control 442 Down Down
expect text dialog 440 control 436 "Line : 3"

# The main window: its Edit and the rest held, View and the list usable.
expect disabled dialog 256 control 1001
expect enabled dialog 256 control 1002
expect disabled dialog 256 control 1003
expect disabled dialog 256 control 1005
expect disabled dialog 256 control 1006
expect enabled dialog 256 control 1000
expect disabled frame 256 menu 100
expect disabled frame 256 menu 120

# ">" on the last item wraps to the first; "<" on the first to the last.
click dialog 440 control 596
expect text dialog 440 control 441 "Book: Dune"
expect selected dialog 256 control 1000 "Book: Dune"
expect text dialog 440 control 442 "Frank Herbert, 1965. Re-read chapter 3."
expect text dialog 440 control 449 "29960"
expect focus dialog 440 control 442
click dialog 440 control 595
expect text dialog 440 control 441 "Shopping list"
click dialog 440 control 595
expect text dialog 440 control 441 "Meeting notes"

# View in the main window shows the selected record in the open window.
select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1002
expect text dialog 440 control 441 "Garden plan"
# A double click too, since the view is open.
double-click dialog 256 control 1000 item "Book: Dune"
expect text dialog 440 control 441 "Book: Dune"

# Escape closes it; the main window is whole again.
key dialog 440 control 442 Escape
wait gone dialog 440
expect enabled dialog 256 control 1001
expect enabled dialog 256 control 1003
expect enabled frame 256 menu 100
expect windowlist contains "Quillet"
# Enter on an item opens the view (Default Open Edit Mode is off).
key dialog 256 control 1000 Enter
wait dialog 440
expect text dialog 440 control 441 "Book: Dune"
click dialog 440 control 443
wait gone dialog 440
expect file "A.QNB" size 164168
click dialog 256 control 1006
expect exit 0
