# The refusals of the last module and of a list of 50, and Cancel.
copy "$FIXTURES/C.QNB" "C.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/C.QNB"
wait dialog 256
menu frame 256 item 229
wait dialog 230
click dialog 230 control 234
expect messagebox "Attention!" "You must have at least ONE search module."
answer "Attention!" OK
expect count dialog 230 control 235 1
click dialog 230 control 232
wait gone dialog 230
expect text dialog 256 control 1009 "C.QNB    2    1k Records"
click dialog 256 control 1006
expect exit 0
