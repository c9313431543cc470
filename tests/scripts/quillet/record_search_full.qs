# The search within a full record (29999 bytes in a 30000-byte slot): an
# occurrence that ends at its last character is found forward and
# backward; "+" after it has nowhere left to look and forgets the string.
copy "$FIXTURES/LONG.QNB" "LONG.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/LONG.QNB"

wait dialog 256
select dialog 256 control 1000 item "Full record"
click dialog 256 control 1002
wait dialog 440
expect text dialog 440 control 449 "0"
click dialog 440 control 538
click dialog 440 control 438
wait dialog 210
type "that fills it"
mark
click dialog 210 control 212
wait gone dialog 210
expect selection dialog 440 control 442 29305 29318
expect beeps 3600/50
expect text dialog 440 control 436 "Line : 682"
# Every line holds the string: "-" steps back a line.
key dialog 440 control 442 F3
expect selection dialog 440 control 442 29262 29275
key dialog 440 control 442 F2
expect selection dialog 440 control 442 29305 29318
mark
key dialog 440 control 442 F2
expect beeps 1000/50 1500/70 2200/90 3100/130
expect selection dialog 440 control 442 29318 29318
# Forgotten: the next "+" asks again.
click dialog 440 control 537
key dialog 440 control 442 F2
wait dialog 210
type "0682 of a record that fills it"
click dialog 210 control 212
wait gone dialog 210
expect selection dialog 440 control 442 29288 29318
click dialog 440 control 443
wait gone dialog 440

# The same in the Edit window, whose record keeps its bytes.
click dialog 256 control 1001
wait dialog 3
click dialog 3 control 517
key dialog 3 control 502 F3
wait dialog 210
expect text dialog 210 control 211 "0682 of a record that fills it"
click dialog 210 control 212
wait gone dialog 210
expect selection dialog 3 control 502 29288 29318
click dialog 3 control 503
wait gone dialog 3
expect file "LONG.QNB" size 104084
click dialog 256 control 1006
expect exit 0
