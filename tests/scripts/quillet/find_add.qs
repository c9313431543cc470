# Enter in the Find window on a text no record holds adds a record of that
# name to the current module: the window ends, the Add window opens with
# the name, and the record saved shows in the main list and at the next
# search. In a code page 850 module the name is the bytes it stores there;
# a character it cannot store is told, as when it is typed, and the name
# ends before it.
copy "$FIXTURES/SA.QNB" "SA.QNB"
copy "$FIXTURES/CP850.QNB" "CP850.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/SA.QNB" "$RUN/CP850.QNB"

wait dialog 256
key dialog 256 control 1000 Ctrl+L
wait dialog 720
type dialog 720 control 722 "Quayside"
expect items dialog 720 control 723
expect text dialog 720 control 726 "0 names, 0 texts: Enter adds a record of this name"
key dialog 720 control 722 Enter
wait gone dialog 720
wait dialog 2
expect text dialog 2 control 102 "Quayside"
expect focus dialog 2 control 402
type "Boats at the quay."
click dialog 2 control 403
wait gone dialog 2
expect items dialog 256 control 1000 "Crème brûlée" "Harbour log" "Nothing" "Quayside" "Shopping"
expect selected dialog 256 control 1000 "Quayside"
expect text dialog 256 control 1009 "SA.QNB    5    30k Records"
expect file "SA.QNB" contains "Boats at the quay."

# The new record is found at once, by its name (its text holds it too).
key dialog 256 control 1000 Ctrl+L
wait dialog 720
type dialog 720 control 722 "quay"
expect items dialog 720 control 723 "Quayside — SA.QNB"
expect text dialog 720 control 726 "1 name, 0 texts"
key dialog 720 control 722 Backspace Backspace Backspace Backspace
# Names alone under 3 characters, and the Add window for them too.
type dialog 720 control 722 "zq"
expect text dialog 720 control 726 "0 names: Enter adds a record of this name"
key dialog 720 control 722 Enter
wait dialog 2
expect text dialog 2 control 102 "zq"
click dialog 2 control 404
wait gone dialog 2
expect items dialog 256 control 1000 "Crème brûlée" "Harbour log" "Nothing" "Quayside" "Shopping"

# A code page 850 module: é is one byte there, € none.
click dialog 256 control 1008
expect text dialog 256 control 1009 "CP850.QNB    2    4k Records"
key dialog 256 control 1000 Ctrl+L
wait dialog 720
type dialog 720 control 722 "Café"
expect items dialog 720 control 723 "Café au lait — CP850.QNB" "Crème brûlée — SA.QNB"
expect text dialog 720 control 726 "1 name, 1 text"
type dialog 720 control 722 " €"
expect items dialog 720 control 723
key dialog 720 control 722 Enter
wait dialog 2
expect messagebox "Error ..." "\"€\" (U+20AC) cannot be stored: this data file keeps its text in Code page 850, which has no such character."
answer "Error ..." OK
expect text dialog 2 control 102 "Café "
type dialog 2 control 102 "crème"
click dialog 2 control 403
wait gone dialog 2
expect items dialog 256 control 1000 "Café au lait" "Café crème" "Notes"
expect file "CP850.QNB" at 92 hex "43 61 66 82 20 63 72 8A 6D 65 00"
click dialog 256 control 1006
expect exit 0
