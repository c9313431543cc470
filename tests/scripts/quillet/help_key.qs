# F1 opens the help window on the panel of the window it is pressed in:
# the main window, a module dialog, a message box (its owner's panel),
# the record windows.
# In the help window itself it changes nothing; Help opens the contents.
copy "$FIXTURES/A.QNB" "A.QNB"
copy "$FIXTURES/B.QNB" "B.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/B.QNB"
wait dialog 256
key dialog 256 control 1000 F1
wait frame 32528
expect title frame 32528 "Help for Quillet ver. 3.2"
expect selected frame 32528 control 1 "The main window"
key F1
expect selected frame 32528 control 1 "The main window"
close frame 32528
wait gone frame 32528

menu frame 256 item 229
wait dialog 230
key dialog 230 control 235 F1
wait frame 32528
expect selected frame 32528 control 1 "Modules and the module list"
# The help window stays usable while the module dialog waits for an answer.
select frame 32528 control 1 item "Searching"
expect selected frame 32528 control 1 "Searching"
close frame 32528
wait gone frame 32528
click dialog 230 control 234
expect messagebox "Are You Sure ..." "Are you sure you want to remove this module from the list?"
key F1
wait frame 32528
expect selected frame 32528 control 1 "Modules and the module list"
close frame 32528
answer "Are You Sure ..." No
click dialog 230 control 232
wait gone dialog 230

# The record windows: the help key finds the help of View and Edit also
# when they have given up their owner.
select dialog 256 control 1000 item 0
click dialog 256 control 1002
wait dialog 440
key dialog 440 control 442 F1
wait frame 32528
expect selected frame 32528 control 1 "Viewing a record"
close frame 32528
wait gone frame 32528
click dialog 440 control 443
wait gone dialog 440
click dialog 256 control 1001
wait dialog 3
key dialog 3 control 502 F1
wait frame 32528
expect selected frame 32528 control 1 "Editing a record"
close frame 32528
wait gone frame 32528
click dialog 3 control 504
wait gone dialog 3
click dialog 256 control 1003
wait dialog 2
key dialog 2 control 102 F1
wait frame 32528
expect selected frame 32528 control 1 "Adding a record"
close frame 32528
wait gone frame 32528
click dialog 2 control 404
wait gone dialog 2

menu frame 256 item 479
wait frame 32528
expect selected frame 32528 control 1 "Quillet"
close frame 32528
click dialog 256 control 1006
expect exit 0
