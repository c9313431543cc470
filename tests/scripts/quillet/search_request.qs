# The search dialog: a string of fewer than 3 characters refused, 39 of 40
# kept, Cancel remembering the options but not the string; the options
# kept for the next start (search_request.2.qs); nothing on an empty list.
copy "$FIXTURES/SA.QNB" "SA.QNB"
file "EMPTY.QNB" text ""
file "QUILLET.DAT" records 255 50 "$RUN/SA.QNB" "$RUN/EMPTY.QNB"

wait dialog 256
click dialog 256 control 1004
wait dialog 4
expect focus dialog 4 control 701
type dialog 4 control 701 "ha"
click dialog 4 control 443
expect messagebox "Attention!" "Search string must be at least 3 characters long ..."
answer "Attention!" OK
expect text dialog 4 control 701 "ha"
type dialog 4 control 701 "rbour log and forty characters in all!!"
expect text dialog 4 control 701 "harbour log and forty characters in all!"
check dialog 4 control 607 on
click dialog 4 control 443
expect messagebox "Attention ..." "No matches found!"
answer "Attention ..." OK
wait gone dialog 690

# The field shows the 39 characters searched; Cancel keeps the string.
click dialog 256 control 1004
wait dialog 4
expect text dialog 4 control 701 "harbour log and forty characters in all"
expect selection dialog 4 control 701 0 39
type dialog 4 control 701 "Milk"
check dialog 4 control 605 on
check dialog 4 control 604 on
check dialog 4 control 607 off
click dialog 4 control 603
wait gone dialog 4
click dialog 256 control 1004
wait dialog 4
expect text dialog 4 control 701 "harbour log and forty characters in all"
expect checked dialog 4 control 605
expect checked dialog 4 control 604
expect unchecked dialog 4 control 607
expect unchecked dialog 4 control 606
# Escape changes nothing.
check dialog 4 control 606 on
key dialog 4 Escape
wait gone dialog 4

# Exactly 3 characters; without "Accumulative search" and "Search Note
# Name" the text search stops at each record that holds it.
click dialog 256 control 1004
wait dialog 4
expect unchecked dialog 4 control 606
type dialog 4 control 701 "ilk"
check dialog 4 control 605 off
click dialog 4 control 443
wait dialog 6
expect text dialog 6 control 901 "Shopping"
click dialog 6 control 904
wait gone dialog 6
expect focus dialog 256 control 1000

# An empty list: Search does nothing.
click dialog 256 control 1008
expect text dialog 256 control 1009 "EMPTY.QNB    0    30k Records"
click dialog 256 control 1004
wait idle
wait gone dialog 4
click dialog 256 control 1006
expect exit 0
