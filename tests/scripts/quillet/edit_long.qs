# Records that fill their slots: 29999 bytes with CR LF line breaks, and
# 29999 bytes with lone line feeds, which the editor counts as CR LF. An
# unchanged record is written back byte for byte; a changed one that no
# longer fits is refused with what is to go, the text kept.
copy "$FIXTURES/LONG.QNB" "LONG.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/LONG.QNB"

wait dialog 256
select dialog 256 control 1000 item "Lone feeds"
click dialog 256 control 1001
wait dialog 3
expect text dialog 3 control 514 "-697"
mark
type dialog 3 control 502 "x"
expect beeps 300/50
key dialog 3 control 502 Enter
expect beeps 300/50 300/50
# Unchanged: written back as it was, lone line feeds and all.
click dialog 3 control 503
wait gone dialog 3
expect file "LONG.QNB" size 104084
expect file "LONG.QNB" at 74084 text "Line 0001 of a record that fills its slot.\nLine 0002"
expect file "LONG.QNB" at 104082 hex "66 00"

click dialog 256 control 1001
wait dialog 3
key dialog 3 control 502 Delete
expect text dialog 3 control 514 "-696"
click dialog 3 control 503
expect messagebox "Error ..." "Record text is too long! Please remove 696 bytes to save the record."
answer "Error ..." OK
expect visible dialog 3
expect text dialog 3 control 501 "Lone feeds"
expect file "LONG.QNB" at 74084 text "Line 0001 of a record that fills its slot.\nLine 0002"
click dialog 3 control 504
wait gone dialog 3

# The full record with CR LF: nothing more can be typed, and it saves.
select dialog 256 control 1000 item "Full record"
click dialog 256 control 1001
wait dialog 3
expect text dialog 3 control 514 "0"
mark
type dialog 3 control 502 "x"
expect beeps 300/50
key dialog 3 control 502 Ctrl+End Backspace
expect text dialog 3 control 514 "1"
type dialog 3 control 502 "!"
expect text dialog 3 control 514 "0"
click dialog 3 control 503
wait gone dialog 3
expect file "LONG.QNB" at 74040 text "!\0"
expect file "LONG.QNB" at 44042 text "Line 0001 of a record that fills its slot.\r\nLine 0002"

# The view of a full record.
click dialog 256 control 1002
wait dialog 440
expect text dialog 440 control 449 "0"
click dialog 440 control 443
click dialog 256 control 1006
expect exit 0
