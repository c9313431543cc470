# A module of 999 records takes a 1000th in slot 999; the 1001st is refused
# with the full-module beep and message, and no window opens.
copy "$FIXTURES/N999.QNB" "N999.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/N999.QNB"

wait dialog 256
expect text dialog 256 control 1009 "N999.QNB    999    1k Records"
click dialog 256 control 1003
wait dialog 2
expect title frame 2 "Add Record       Module : N999.QNB       1k"
expect text dialog 2 control 410 "999"
type dialog 2 control 102 "The last one"
type dialog 2 control 402 "Number 1000."
click dialog 2 control 403
wait gone dialog 2
expect text dialog 256 control 1009 "N999.QNB    1000    1k Records"
expect selected dialog 256 control 1000 "The last one"
expect file "N999.QNB" size 1086000
expect file "N999.QNB" at 43956 hex "E7 03"
expect file "N999.QNB" at 43960 text "The last one\0"
expect file "N999.QNB" at 1084960 text "The last one\0"
expect file "N999.QNB" at 1085000 text "Number 1000.\0"

mark
click dialog 256 control 1003
expect messagebox "Data file is FULL ..." "You can only have 1000 notes in a file. Start a new data file."
expect beeps 3700/150
answer "Data file is FULL ..." OK
expect no messagebox
expect file "N999.QNB" size 1086000
expect windowlist contains "Quillet"
click dialog 256 control 1006
expect exit 0
