# Dialog 10 lists "No default ..." and the modules in list order; the
# choice is applied at the next start (default_module.2.qs) and forgotten
# once the module has left the list (default_module.3.qs).
copy "$FIXTURES/A.QNB" "A.QNB"
copy "$FIXTURES/B.QNB" "B.QNB"
copy "$FIXTURES/C.QNB" "C.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/B.QNB" "$RUN/C.QNB"

wait dialog 256
menu frame 256 item 641
wait dialog 10
expect title dialog 10 "Select default module for program start up."
expect items dialog 10 control 640 "No default ..." "$RUN/A.QNB" "$RUN/B.QNB" "$RUN/C.QNB"
expect selected dialog 10 control 640 0
select dialog 10 control 640 item "$RUN/C.QNB"
click dialog 10 control 1
wait gone dialog 10
# Nothing changes before the next start.
expect text dialog 256 control 1009 "A.QNB    4    30k Records"
click dialog 256 control 1006
expect exit 0
expect profile "QUILLET.INI" "QLT21" "DEFLOADMOD" text "$RUN/C.QNB"
