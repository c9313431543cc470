# A deleted record does not come back into a full module: the Add
# command's beep and message, and the window stays for another choice.
env TZ "UTC"
env LC_ALL "C"
clock 2024-03-06 09:00:00
copy "$FIXTURES/N999.QNB" "N.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/N.QNB"

wait dialog 256
select dialog 256 control 1000 item "Note 000"
click dialog 256 control 1005
answer "Are You Sure ..." Yes
click dialog 256 control 1003
wait dialog 2
type dialog 2 control 102 "One more"
click dialog 2 control 403
wait gone dialog 2
click dialog 256 control 1003
wait dialog 2
type dialog 2 control 102 "Two more"
click dialog 2 control 403
wait gone dialog 2
expect text dialog 256 control 1009 "N.QNB    1000    1k Records"
mark
context-menu dialog 256 control 1000
popup item 668
wait dialog 762
expect items dialog 762 control 766 "Note 000    deleted 03/06/2024 09:00:00    16 bytes    Text of Note 000"
click dialog 762 control 769
expect messagebox "Data file is FULL ..." "You can only have 1000 notes in a file. Start a new data file."
expect beeps 3700/150
answer "Data file is FULL ..." OK
expect visible dialog 762
click dialog 762 control 2
wait gone dialog 762
expect text dialog 256 control 1009 "N.QNB    1000    1k Records"
click dialog 256 control 1006
expect exit 0
