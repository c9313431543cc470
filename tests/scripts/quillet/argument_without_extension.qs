# An argument that does not end in the extension is not used.
copy "$FIXTURES/A.QNB" "A.QNB"
copy "$FIXTURES/C.QNB" "C.TXT"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"
args "$RUN/C.TXT"
wait dialog 256
expect text dialog 256 control 1009 "A.QNB    4    30k Records"
click dialog 256 control 1006
expect exit 0
expect file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"
