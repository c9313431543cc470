# The shortcuts a desktop user types: Ctrl+F and Ctrl+Q in the main
# window (Ctrl+S is no mnemonic of ~Search there), Ctrl+S and Ctrl+P in
# Add and Edit, Ctrl+A in the editor and in the name field, Ctrl+F, Ctrl+G
# and Ctrl+Shift+G in the record windows beside F2 and F3, which keep
# their meanings, Ctrl+P in View and in the results window; a shortcut
# does nothing while its button cannot be pressed.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"

wait dialog 256
key dialog 256 control 1000 Ctrl+S
wait idle
expect focus dialog 256 control 1000
key dialog 256 control 1000 Ctrl+F
wait dialog 4
key Escape
wait gone dialog 4

# Add: select all in each field, print what it holds, save.
click dialog 256 control 1003
wait dialog 2
type dialog 2 control 102 "Keys"
type dialog 2 control 402 "one two one two one"
key dialog 2 control 402 Ctrl+A
expect selection dialog 2 control 402 0 19
key dialog 2 control 102 Ctrl+A
expect selection dialog 2 control 102 0 4
expect selection dialog 2 control 402 0 19
mark
key dialog 2 control 402 Ctrl+P
answer "Is Your Printer Ready?" Yes
expect printer "\rRecord Name : Keys\r\n\n\rone two one two one\n\f"
key dialog 2 control 402 Ctrl+S
wait gone dialog 2
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Keys" "Meeting notes" "Shopping list"

# Edit: the search in the record.
select dialog 256 control 1000 item "Keys"
click dialog 256 control 1001
wait dialog 3
key dialog 3 control 502 Ctrl+F
wait dialog 210
type dialog 210 control 211 "one"
key dialog 210 control 211 Enter
wait gone dialog 210
expect selection dialog 3 control 502 0 3
key dialog 3 control 502 Ctrl+G
expect selection dialog 3 control 502 8 11
key dialog 3 control 502 Ctrl+G
expect selection dialog 3 control 502 16 19
key dialog 3 control 502 Ctrl+Shift+G
expect selection dialog 3 control 502 8 11
key dialog 3 control 502 F3
expect selection dialog 3 control 502 0 3
key dialog 3 control 502 F2
expect selection dialog 3 control 502 8 11
# Ctrl+F asks again, the string in force offered.
key dialog 3 control 502 Ctrl+F
wait dialog 210
expect text dialog 210 control 211 "one"
type dialog 210 control 211 "two"
key dialog 210 control 211 Enter
wait gone dialog 210
expect selection dialog 3 control 502 12 15
# Cancelled, the string in force stays.
key dialog 3 control 502 Ctrl+F
wait dialog 210
key dialog 210 control 211 Escape
wait gone dialog 210
key dialog 3 control 502 Ctrl+Shift+G
expect selection dialog 3 control 502 4 7
mark
key dialog 3 control 502 Ctrl+P
answer "Is Your Printer Ready?" Yes
expect printer contains "one two one two one"
key dialog 3 control 502 End
type dialog 3 control 502 "!"
key dialog 3 control 502 Ctrl+S
wait gone dialog 3
expect file "A.QNB" contains "one two one two one!\0"

# View: print, select all, search; Ctrl+Q does nothing while the main
# window's Quit is held.
click dialog 256 control 1002
wait dialog 440
mark
key dialog 440 control 442 Ctrl+P
answer "Is Your Printer Ready?" Yes
expect printer contains "one two one two one!"
key dialog 440 control 442 Ctrl+A
expect selection dialog 440 control 442 0 20
key dialog 440 control 442 Ctrl+Home
key dialog 440 control 442 Ctrl+F
wait dialog 210
type dialog 210 control 211 "two"
key dialog 210 control 211 Enter
wait gone dialog 210
expect selection dialog 440 control 442 4 7
key dialog 440 control 442 Ctrl+G
expect selection dialog 440 control 442 12 15
expect disabled dialog 256 control 1006
key dialog 256 control 1000 Ctrl+Q
wait idle
expect visible dialog 440
click dialog 440 control 443
wait gone dialog 440

# The results window prints all its results.
key dialog 256 control 1000 Ctrl+F
wait dialog 4
type dialog 4 control 701 "one two"
check dialog 4 control 607 on
click dialog 4 control 443
wait dialog 690
expect items dialog 690 control 691 "Keys"
mark
key dialog 690 control 691 Ctrl+P
answer "Is Your Printer Ready?" Yes
expect printer contains "one two one two one!"
click dialog 690 control 696
wait gone dialog 690

key dialog 256 control 1000 Ctrl+Q
expect exit 0
