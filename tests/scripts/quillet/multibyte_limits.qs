# The byte limits with characters of several bytes: the name's 39 bytes
# take no "é" that would end at byte 40, and a record of 1000-byte slots
# fills to its 999th byte with two- and three-byte characters, each one
# whole or not at all; the file holds whole characters to the last.
copy "$FIXTURES/C.QNB" "C.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/C.QNB"

wait dialog 256
click dialog 256 control 1003
wait dialog 2
type dialog 2 control 102 "Twelve bytesxxxxxxxxxxxxxxxxxxxxxxxxxx"
mark
type dialog 2 control 102 "é"
expect text dialog 2 control 102 "Twelve bytesxxxxxxxxxxxxxxxxxxxxxxxxxx"
expect beeps 880/100
type dialog 2 control 102 "!"
expect text dialog 2 control 102 "Twelve bytesxxxxxxxxxxxxxxxxxxxxxxxxxx!"

# 498 two-byte letters leave 3 bytes: a three-byte "€" fits, then nothing.
type dialog 2 control 402 "üüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüü"
expect text dialog 2 control 410 "3"
type dialog 2 control 402 "€"
expect text dialog 2 control 410 "0"
mark
type dialog 2 control 402 "a"
expect beeps 300/50
# Backspace takes the "€" whole; a two-byte letter does not fit into the
# last byte, a one-byte one does.
key dialog 2 control 402 Backspace
expect text dialog 2 control 410 "3"
type dialog 2 control 402 "ü"
expect text dialog 2 control 410 "1"
mark
type dialog 2 control 402 "ü"
expect beeps 300/50
type dialog 2 control 402 "a"
expect text dialog 2 control 410 "0"
click dialog 2 control 403
wait gone dialog 2
expect file "C.QNB" at 46086 text "Twelve bytesxxxxxxxxxxxxxxxxxxxxxxxxxx!\0"
expect file "C.QNB" at 47121 hex "BC C3 BC 61 00"

select dialog 256 control 1000 item "Twelve bytesxxxxxxxxxxxxxxxxxxxxxxxxxx!"
click dialog 256 control 1001
wait dialog 3
expect text dialog 3 control 514 "0"
expect text dialog 3 control 502 "üüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüa"
# Right and Backspace step over whole letters: the byte positions tell.
key dialog 3 control 502 Ctrl+Home Right Right
expect selection dialog 3 control 502 4 4
key dialog 3 control 502 Backspace
expect text dialog 3 control 514 "2"
click dialog 3 control 504
wait gone dialog 3
click dialog 256 control 1006
expect exit 0
