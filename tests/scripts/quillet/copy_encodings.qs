# Copy between a module written in code page 850 and a UTF-8 one: the
# record goes over as the same characters, in the target's own bytes; one
# with a character the target's code page lacks is refused with a message
# that names it, and nothing is written.
copy "$FIXTURES/CP850.QNB" "CP850.QNB"
copy "$FIXTURES/C.QNB" "C.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/CP850.QNB" "$RUN/C.QNB"

wait dialog 256
select dialog 256 control 1000 item "Café au lait"
context-menu dialog 256 control 1000
popup item 661
wait dialog 8
select dialog 8 control 664 item "$RUN/C.QNB"
click dialog 8 control 1
wait gone dialog 8
expect file "C.QNB" at 46086 hex "43 61 66 C3 A9 20 61 75 20 6C 61 69 74 00"
expect file "C.QNB" at 46126 hex "43 72 C3 A8 6D 65 20 62 72 C3 BB 6C C3 A9 65 0D 0A 4B C3 B6 6C 6E 2C 20 5A C3 BC 72 69 63 68 2E 00"

# A UTF-8 record with a euro sign stays where it is.
click dialog 256 control 1008
expect items dialog 256 control 1000 "Café au lait" "Car service" "Plumber"
click dialog 256 control 1003
wait dialog 2
type dialog 2 control 102 "Prices"
type dialog 2 control 402 "5 € each"
click dialog 2 control 403
wait gone dialog 2
select dialog 256 control 1000 item "Prices"
context-menu dialog 256 control 1000
popup item 661
wait dialog 8
select dialog 8 control 664 item "$RUN/CP850.QNB"
click dialog 8 control 1
wait gone dialog 8
expect messagebox "Can Not copy record!" "The record holds \"€\" (U+20AC), which cannot be stored: the target data file keeps its text in Code page 850, which has no such character."
answer "Can Not copy record!" OK
expect file "CP850.QNB" size 52084
click dialog 256 control 1006
expect exit 0
