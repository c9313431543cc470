# An open Edit window with text typed into it, whose record another program
# changes meanwhile: the title says so, and Save asks. Go on editing keeps
# the window as it was; Take theirs shows the other program's text, and
# Undo brings the text typed back; when the record changes once more, Keep
# mine saves the text typed as a record of its own, "Shopping list
# (mine)", beside the other program's. The text typed is in the window or
# in the module at every step.
copy "$FIXTURES/A.QNB" "A.QNB"
copy "$FIXTURES/SYNC.QNB" "SYNC.QNB"
copy "$FIXTURES/A.QNB" "AGAIN.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"

wait dialog 256
select dialog 256 control 1000 item "Shopping list"
click dialog 256 control 1001
wait dialog 3
key dialog 3 control 502 Ctrl+End
type " and jam"
sync "A.QNB" from "SYNC.QNB"
expect title frame 3 "Edit Record       Module : A.QNB       30k   (changed by another program)"
expect text dialog 3 control 502 "Milk\nBread\nApples\nCoffee beans and jam"
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Holiday plan" "Meeting notes" "Shopping list"

click dialog 3 control 503
wait dialog 530
expect title frame 530 "Record changed by another program"
expect text dialog 530 control 534 "Another program changed \"Shopping list\" in the data file while you were editing it.\n\nKeep mine saves your text as a record of its own, \"Shopping list (mine)\", beside the other program's. Take theirs shows the other program's text here instead (Undo brings yours back). Go on editing saves nothing yet."
expect focus dialog 530 control 533
key Escape
wait gone dialog 530
expect visible dialog 3
expect text dialog 3 control 502 "Milk\nBread\nApples\nCoffee beans and jam"
expect file "A.QNB" at 44042 text "Milk\r\nBread\r\nApples\r\nCoffee beans\r\nTea\0"

click dialog 3 control 503
wait dialog 530
click dialog 530 control 532
wait gone dialog 530
expect text dialog 3 control 502 "Milk\nBread\nApples\nCoffee beans\nTea"
expect title frame 3 "Edit Record       Module : A.QNB       30k"
context-menu dialog 3 control 502
popup item 459
expect text dialog 3 control 502 "Milk\nBread\nApples\nCoffee beans and jam"
expect file "A.QNB" size 194210

sync "A.QNB" from "AGAIN.QNB"
expect title frame 3 "Edit Record       Module : A.QNB       30k   (changed by another program)"
click dialog 3 control 503
wait dialog 530
click dialog 530 control 531
wait gone dialog 530
wait gone dialog 3
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Meeting notes" "Shopping list" "Shopping list (mine)"
expect selected dialog 256 control 1000 "Shopping list (mine)"
expect text dialog 256 control 1009 "A.QNB    5    30k Records"
expect file "A.QNB" size 194210
expect file "A.QNB" at 44042 text "Milk\nBread\nApples\nCoffee beans\0"
expect file "A.QNB" at 180 text "Shopping list (mine)\0"
expect file "A.QNB" at 164170 text "Shopping list (mine)\0"
expect file "A.QNB" at 164210 text "Milk\r\nBread\r\nApples\r\nCoffee beans and jam\0"
run "qnb" "check" "A.QNB"
click dialog 256 control 1006
expect exit 0
