# Print in the View window: the question first, the record's bytes on the
# printer, the tune; No prints nothing; without the question it prints
# at once. The printer file gets the editor's lines with their CR LF, from
# the Edit window too.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"
env QUILLET_PRINTER "$RUN/printer.out"

wait dialog 256
select dialog 256 control 1000 item "Shopping list"
click dialog 256 control 1002
wait dialog 440
mark
click dialog 440 control 448
expect messagebox "Is Your Printer Ready?" "Press Yes to continue or No to abort print request."
answer "Is Your Printer Ready?" No
expect printer ""
expect beeps none

click dialog 440 control 448
answer "Is Your Printer Ready?" Yes
expect printer "\rRecord Name : Shopping list\r\n\n\rMilk\r\nBread\r\nApples\r\nCoffee beans\n\f"
expect file "printer.out" text "\rRecord Name : Shopping list\r\n\n\rMilk\r\nBread\r\nApples\r\nCoffee beans\n\f"
expect beeps 300/50 1000/70 1500/90 2200/130
expect focus dialog 440 control 442
# The editor's own format is back: a copy still carries CR LF.
expect text dialog 440 control 442 "Milk\nBread\nApples\nCoffee beans"
click dialog 440 control 443
wait gone dialog 440

# Without the question.
menu frame 256 item 621
expect unchecked frame 256 menu 621
select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1002
wait dialog 440
mark
click dialog 440 control 448
expect no messagebox
expect printer "\rRecord Name : Garden plan\r\n\n\rTomatoes along the south fence, beans by the shed.\n\f"
expect beeps 300/50 1000/70 1500/90 2200/130
click dialog 440 control 443
wait gone dialog 440

select dialog 256 control 1000 item "Shopping list"
click dialog 256 control 1001
wait dialog 3
mark
click dialog 3 control 512
expect printer "\rRecord Name : Shopping list\r\n\n\rMilk\r\nBread\r\nApples\r\nCoffee beans\n\f"
expect file "printer.out" contains "Coffee beans\n\f\rRecord Name : Garden plan\r\n\n\rTomatoes along the south fence, beans by the shed.\n\f\rRecord Name : Shopping list\r\n\n\rMilk\r\nBread\r\n"
click dialog 3 control 504
wait gone dialog 3
click dialog 256 control 1006
expect exit 0
