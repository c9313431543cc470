# A printer that does not take the job, and one that cannot be reached:
# each is reported, nothing is shown as printed and no tune plays.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"
env QUILLET_PRINTER "|false"

wait dialog 256
select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1002
wait dialog 440
mark
click dialog 440 control 448
answer "Is Your Printer Ready?" Yes
expect messagebox "Error ..." "The record could NOT be printed! The printer did not take it."
answer "Error ..." OK
expect beeps none
expect printer ""
click dialog 440 control 443
click dialog 256 control 1006
expect exit 0
