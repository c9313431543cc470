# A record's history from the main list, the View window and the Edit
# window: the kept versions listed newest first, one viewed, one restored
# as the record after the question (the text it had kept in turn), one
# restored into the editor and taken back with Undo, and F1 on the window.
env TZ "UTC"
env LC_ALL "C"
clock 2024-03-06 09:00:00
copy "$FIXTURES/HIST.QNB" "H.QNB"
copy "$FIXTURES/HIST.QNB-history" "H.QNB-history"
file "QUILLET.DAT" records 255 50 "$RUN/H.QNB"

wait dialog 256
expect items dialog 256 control 1000 "Recipes" "Shopping list"
select dialog 256 control 1000 item "Shopping list"
context-menu dialog 256 control 1000
expect enabled popup menu 663
popup item 663
wait dialog 760
expect title frame 760 "History of 'Shopping list'"
expect text dialog 760 control 765 "Versions kept, newest first:"
expect items dialog 760 control 766 "03/05/2024 14:31:00    10 bytes    Milk" "03/05/2024 14:30:00    \xE2\x80\x874 bytes    Milk"
expect selected dialog 760 control 766 0
expect focus dialog 760 control 766
expect text dialog 760 control 767 "Restore makes the version the record's text again; the text it has now is kept in its history in turn."
key dialog 760 control 766 F1
wait frame 32528
expect selected frame 32528 control 1 "The history of a record"
close frame 32528
wait gone frame 32528

# View shows a version read-only; Close goes back to the list.
select dialog 760 control 766 item 0
click dialog 760 control 768
wait dialog 761
expect title frame 761 "Kept version of 'Shopping list'"
expect text dialog 761 control 765 "'Shopping list',  10 bytes,  kept 03/05/2024 14:31:00"
expect text dialog 761 control 770 "Milk\nEggs"
type dialog 761 control 770 "typed"
expect text dialog 761 control 770 "Milk\nEggs"
click dialog 761 control 2
wait gone dialog 761
expect visible dialog 760

# Restore of the oldest: the question, No keeps the window, Yes writes it.
select dialog 760 control 766 item 1
click dialog 760 control 769
expect messagebox "Restore Version?" "Bring back the version kept 03/05/2024 14:30:00 as the text of 'Shopping list'? The text it has now is kept in its history."
answer "Restore Version?" No
expect visible dialog 760
click dialog 760 control 769
answer "Restore Version?" Yes
wait gone dialog 760
expect file "H.QNB" at 44042 text "Milk\0"
expect selected dialog 256 control 1000 "Shopping list"
expect focus dialog 256 control 1000

# The text it had is the newest version now.
context-menu dialog 256 control 1000
popup item 663
wait dialog 760
expect items dialog 760 control 766 "03/06/2024 09:00:00    17 bytes    Milk" "03/05/2024 14:31:00    10 bytes    Milk" "03/05/2024 14:30:00    \xE2\x80\x874 bytes    Milk"
key Escape
wait gone dialog 760

# A record with no kept version: the list says so, View and Restore wait.
select dialog 256 control 1000 item "Recipes"
context-menu dialog 256 control 1000
popup item 663
wait dialog 760
expect count dialog 760 control 766 0
expect text dialog 760 control 765 "No version of this record is kept yet."
expect text dialog 760 control 767 "A version is kept each time the record is saved over, renamed or deleted."
expect disabled dialog 760 control 768
expect disabled dialog 760 control 769
click dialog 760 control 2
wait gone dialog 760

# The View window: the restored version shows at once.
select dialog 256 control 1000 item "Shopping list"
click dialog 256 control 1002
wait dialog 440
expect text dialog 440 control 442 "Milk"
context-menu dialog 440 control 442
popup item 460
wait dialog 760
select dialog 760 control 766 item 0
double-click dialog 760 control 766 item 0
wait dialog 761
click dialog 761 control 769
answer "Restore Version?" Yes
wait gone dialog 760
expect text dialog 440 control 442 "Milk\nEggs\nBread"
expect text dialog 440 control 449 "3982"
expect file "H.QNB" at 44042 text "Milk\r\nEggs\r\nBread\0"
click dialog 440 control 443
wait gone dialog 440

# The Edit window: Restore puts the version into the editor, Undo takes it
# back, and only Save writes.
click dialog 256 control 1001
wait dialog 3
key dialog 3 control 502 Ctrl+End
type " typed"
context-menu dialog 3 control 502
popup item 460
wait dialog 760
expect text dialog 760 control 767 "Restore puts the version's text into the editor: Undo takes it back, and nothing is written until you save."
select dialog 760 control 766 item "03/05/2024 14:31:00    10 bytes    Milk"
click dialog 760 control 769
wait gone dialog 760
expect no messagebox
expect text dialog 3 control 502 "Milk\nEggs"
expect text dialog 3 control 514 "3989"
expect file "H.QNB" at 44042 text "Milk\r\nEggs\r\nBread\0"
# The restore is one step: Undo takes it back whole, and the typing before
# it stays; Redo makes it again.
context-menu dialog 3 control 502
expect enabled popup menu 459
popup item 459
expect text dialog 3 control 502 "Milk\nEggs\nBread typed"
key dialog 3 control 502 Ctrl+Y
expect text dialog 3 control 502 "Milk\nEggs"
key dialog 3 control 502 Ctrl+Z
expect text dialog 3 control 502 "Milk\nEggs\nBread typed"
context-menu dialog 3 control 502
popup item 460
wait dialog 760
select dialog 760 control 766 item "03/05/2024 14:31:00    10 bytes    Milk"
click dialog 760 control 769
wait gone dialog 760
click dialog 3 control 503
wait gone dialog 3
expect file "H.QNB" at 44042 text "Milk\r\nEggs\0"
click dialog 256 control 1006
expect exit 0
