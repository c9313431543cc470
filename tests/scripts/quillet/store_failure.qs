# A record that cannot be written keeps its window open with the text as
# typed, and the user is told; nothing is shown as saved.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"

wait dialog 256
select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1001
wait dialog 3
type dialog 3 control 502 "Typed. "
remove "A.QNB"
mark
click dialog 3 control 503
expect messagebox "Error ..." "data file could NOT be written!"
answer "Error ..." OK
expect visible dialog 3
expect text dialog 3 control 502 "Typed. Tomatoes along the south fence, beans by the shed."
context-menu dialog 3 control 502
popup item 515
expect messagebox "Error ..." "data file could NOT be written!"
answer "Error ..." OK
expect beeps lacks 900/50
expect file "A.QNB" missing
click dialog 3 control 504
wait gone dialog 3

click dialog 256 control 1003
wait dialog 2
type dialog 2 control 102 "New one"
type dialog 2 control 402 "Its text."
click dialog 2 control 403
expect messagebox "Error ..." "data file could NOT be written!"
answer "Error ..." OK
expect visible dialog 2
expect text dialog 2 control 402 "Its text."
expect count dialog 256 control 1000 4
click dialog 2 control 404
wait gone dialog 2
expect count dialog 256 control 1000 4
expect file "A.QNB" missing
click dialog 256 control 1006
expect exit 0
