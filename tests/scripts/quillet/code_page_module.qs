# A module written in code page 850 ("é" is the byte 0x82) shows its
# names and texts as their writer meant them; what is typed into it is
# stored in its code page, and a character the code page lacks ("€") is
# refused, typed or pasted, with the editor's beep and a message that
# names it. The in-record search finds a typed "é" as the byte it is.
copy "$FIXTURES/CP850.QNB" "CP850.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/CP850.QNB"

wait dialog 256
expect items dialog 256 control 1000 "Café au lait" "Notes"
expect profile "QUILLET.INI" "ENCODING" "$RUN/CP850.QNB" text "cp850"
select dialog 256 control 1000 item "Café au lait"
click dialog 256 control 1002
wait dialog 440
expect text dialog 440 control 441 "Café au lait"
expect text dialog 440 control 442 "Crème brûlée\nKöln, Zürich."
expect text dialog 440 control 449 "3972"
click dialog 440 control 443
wait gone dialog 440

# Add: "é" and "à" go in as 0x82 and 0x85; "€" is refused in the name
# field and in the editor, and what was typed stays.
click dialog 256 control 1003
wait dialog 2
type dialog 2 control 102 "Thé"
mark
type dialog 2 control 102 "€"
expect messagebox "Error ..." "\"€\" (U+20AC) cannot be stored: this data file keeps its text in Code page 850, which has no such character."
answer "Error ..." OK
expect beeps 300/50
expect text dialog 2 control 102 "Thé"
type dialog 2 control 402 "5 "
mark
type dialog 2 control 402 "€"
expect messagebox "Error ..." "\"€\" (U+20AC) cannot be stored: this data file keeps its text in Code page 850, which has no such character."
answer "Error ..." OK
expect beeps 300/50
type dialog 2 control 402 "à Zürich"
expect text dialog 2 control 402 "5 à Zürich"
# Each of them one byte of the record.
expect text dialog 2 control 410 "3989"
click dialog 2 control 403
wait gone dialog 2
expect file "CP850.QNB" at 52086 hex "54 68 82 00"
expect file "CP850.QNB" at 52126 hex "35 20 85 20 5A 81 72 69 63 68 00"

# A paste that holds "€" is refused whole.
click dialog 256 control 1004
wait dialog 4
type dialog 4 control 701 "5 € each"
key dialog 4 control 701 Home Shift+End Ctrl+C
click dialog 4 control 603
wait gone dialog 4
select dialog 256 control 1000 item "Thé"
click dialog 256 control 1001
wait dialog 3
expect text dialog 3 control 501 "Thé"
mark
key dialog 3 control 502 Ctrl+V
expect messagebox "Error ..." "The clipboard holds \"€\" (U+20AC), which cannot be stored: this data file keeps its text in Code page 850, which has no such character. Nothing was pasted."
answer "Error ..." OK
expect beeps 300/50
expect text dialog 3 control 502 "5 à Zürich"
click dialog 3 control 504
wait gone dialog 3
click dialog 256 control 1006
expect exit 0
