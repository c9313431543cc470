# A printer that never takes the job: told once its time is up, the
# command ended, nothing shown as printed.
env QUILLET_PRINTER "|sleep 1000"
env QUILLET_PRINTER_TIMEOUT 1

wait dialog 256
select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1002
wait dialog 440
mark
click dialog 440 control 448
answer "Is Your Printer Ready?" Yes
expect messagebox "Error ..." "The record could NOT be printed! The printer did not take it within 1 second."
answer "Error ..." OK
expect beeps none
expect printer ""
click dialog 440 control 443
click dialog 256 control 1006
expect exit 0
