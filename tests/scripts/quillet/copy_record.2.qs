# The copies are there after a restart.
file "QUILLET.DAT" records 255 50 "$RUN/C.QNB" "$RUN/A.QNB" "$RUN/N999.QNB"
wait dialog 256
expect items dialog 256 control 1000 "Car service" "Garden plan" "Garden plan 2" "Plumber"
expect text dialog 256 control 1009 "C.QNB    4    1k Records"
click dialog 256 control 1006
expect exit 0
