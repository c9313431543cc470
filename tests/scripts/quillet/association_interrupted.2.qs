# The next start puts the user's list back before it reads it.
wait dialog 256
expect file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/B.QNB"
expect file "QUILLET.DAT.user" missing
expect text dialog 256 control 1009 "A.QNB    4    30k Records"
click dialog 256 control 1008
expect text dialog 256 control 1009 "B.QNB    3    4k Records"
click dialog 256 control 1006
expect exit 0
expect file "QUILLET.DAT" records 255 50 "$RUN/B.QNB" "$RUN/A.QNB"
