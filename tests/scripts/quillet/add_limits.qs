# The typing and paste limits in a module of 1000-byte records: 999
# bytes of text, a line break counting two; Enter needs room for both.
copy "$FIXTURES/C.QNB" "C.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/C.QNB"

wait dialog 256
click dialog 256 control 1003
wait dialog 2
type dialog 2 control 102 "Limits"
expect text dialog 2 control 410 "999"
# Nothing on the clipboard yet.
context-menu dialog 2 control 402
popup item 406
expect messagebox "Error ..." "Clipboard is empty!"
answer "Error ..." OK

type dialog 2 control 402 "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
expect text dialog 2 control 410 "3"
mark
key dialog 2 control 402 Enter
expect text dialog 2 control 410 "1"
expect beeps none
key dialog 2 control 402 Enter
expect beeps 300/50
expect text dialog 2 control 410 "1"
type dialog 2 control 402 "b"
expect text dialog 2 control 410 "0"
type dialog 2 control 402 "c"
expect beeps 300/50 300/50
key dialog 2 control 402 Backspace
expect text dialog 2 control 410 "1"

# Pasting as many bytes as are left is taken; one more is refused.
select dialog 2 control 402 text 0 2
context-menu dialog 2 control 402
popup item 405
click dialog 2 control 526
context-menu dialog 2 control 402
popup item 406
expect messagebox "Error ..." "Not enough space in record to import data!"
answer "Error ..." OK
expect text dialog 2 control 410 "1"
select dialog 2 control 402 text 0 1
context-menu dialog 2 control 402
popup item 405
click dialog 2 control 526
context-menu dialog 2 control 402
popup item 406
expect text dialog 2 control 410 "0"
key dialog 2 control 402 Ctrl+V
expect messagebox "Error ..." "Not enough space in record to import data!"
answer "Error ..." OK
click dialog 2 control 403
wait gone dialog 2
expect file "C.QNB" size 47126
expect file "C.QNB" at 47122 hex "0D 0A 61 00"
click dialog 256 control 1006
expect exit 0
