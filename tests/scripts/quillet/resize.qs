# Resize of the current module to the smallest size offered and back:
# dialog 590, the hold on the main window while it runs, Cancel, and the
# list and status line afterwards. Leftovers of a resize that did not
# finish are gone after the start.
copy "$FIXTURES/A.QNB" "A.QNB"
copy "$FIXTURES/B.QNB" "B.QNB"
file "TMP\$\$\$\$\$.QNB" text "a copy a resize left"
file "X\$X\$\$\$\$\$.QNB" text "a second name a resize left"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/B.QNB"

wait dialog 256
expect file "TMP\$\$\$\$\$.QNB" missing
expect file "X\$X\$\$\$\$\$.QNB" missing
select dialog 256 control 1000 item "Meeting notes"
menu frame 256 item 391
wait dialog 590
expect title frame 590 "Set the fixed length record size ..."
expect text dialog 590 control 547 "30"
expect text dialog 590 control 107 "Current size"
expect text dialog 590 control 108 "Possible sizes"
expect color dialog 590 control 101 foreground 0xCD0000
# Every text is shorter than 1000 characters: 1 to 30 kbytes.
expect value dialog 590 control 591 1
expect disabled dialog 256 control 1001
expect disabled dialog 256 control 1005
expect disabled dialog 256 control 1008
expect disabled frame 256 menu 100
expect disabled frame 256 menu 120
expect disabled frame 256 menu 229
expect disabled frame 256 menu 479
click dialog 590 control 2
wait gone dialog 590
expect enabled dialog 256 control 1001
expect enabled dialog 256 control 1008
expect enabled frame 256 menu 100
expect enabled frame 256 menu 479
expect file "A.QNB" size 164168
expect text dialog 256 control 1009 "A.QNB    4    30k Records"

menu frame 256 item 391
wait dialog 590
click dialog 590 control 1
wait gone dialog 590
expect text dialog 256 control 1009 "A.QNB    4    1k Records"
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Meeting notes" "Shopping list"
expect selected dialog 256 control 1000 0
expect enabled dialog 256 control 1001
expect file "A.QNB" size 48168
expect file "A.QNB" at 2 hex "E8 03"
expect file "A.QNB" at 44042 text "Milk\nBread\nApples\nCoffee beans\0"
expect file "TMP\$\$\$\$\$.QNB" missing
expect file "X\$X\$\$\$\$\$.QNB" missing
expect messagebox log none

# And back to 30 kbytes: the texts as they were.
menu frame 256 item 391
wait dialog 590
expect text dialog 590 control 547 "1"
spin dialog 590 control 591 to 30
click dialog 590 control 1
wait gone dialog 590
expect text dialog 256 control 1009 "A.QNB    4    30k Records"
expect file "A.QNB" size 164168
expect file "A.QNB" at 2 hex "30 75"
select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1002
wait dialog 440
expect text dialog 440 control 442 "Tomatoes along the south fence, beans by the shed."
close dialog 440
wait gone dialog 440
click dialog 256 control 1006
expect exit 0
