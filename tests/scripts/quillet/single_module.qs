# With one module "<" and ">" do nothing.
copy "$FIXTURES/C.QNB" "C.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/C.QNB"
wait dialog 256
click dialog 256 control 1008
click dialog 256 control 1007
expect text dialog 256 control 1009 "C.QNB    2    1k Records"
expect no messagebox
click dialog 256 control 1006
expect exit 0
