# The editor's buttons and popup: word wrap, Home and End, select all,
# cut, clear, paste and undo, the palettes, and the commands that are not
# there yet.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"

wait dialog 256
# Default Open Edit Mode: Enter opens the Edit window.
menu frame 256 item 620
select dialog 256 control 1000 item "Shopping list"
key dialog 256 control 1000 Enter
wait dialog 3
# Nothing to undo in a record just opened.
mark
command dialog 3 459
expect beeps 400/100
expect text dialog 3 control 386 "ww OFF"
expect color dialog 3 control 386 foreground 0x000000
click dialog 3 control 386
expect text dialog 3 control 386 "ww ON"
expect color dialog 3 control 386 foreground 0xCC0000
expect checked frame 256 menu 98
expect title frame 256 "Quillet ver. 3.2  word wrap ON"

click dialog 3 control 517
expect selection dialog 3 control 502 30 30
expect text dialog 3 control 630 "Line : 4"
click dialog 3 control 516
expect selection dialog 3 control 502 0 0
expect text dialog 3 control 630 "Line : 1"

# Select all, cut; paste it back; clear a selection; undo.
context-menu dialog 3 control 502
popup item 458
expect selection dialog 3 control 502 30 0
context-menu dialog 3 control 502
popup item 507
expect text dialog 3 control 502 ""
expect text dialog 3 control 514 "29999"
context-menu dialog 3 control 502
popup item 506
expect text dialog 3 control 502 "Milk\nBread\nApples\nCoffee beans"
expect text dialog 3 control 514 "29966"
select dialog 3 control 502 text 0 5
context-menu dialog 3 control 502
popup item 508
expect text dialog 3 control 502 "Bread\nApples\nCoffee beans"
mark
context-menu dialog 3 control 502
expect enabled popup menu 459
popup item 459
expect text dialog 3 control 502 "Milk\nBread\nApples\nCoffee beans"
context-menu dialog 3 control 502
expect disabled popup menu 459
popup dismiss

# The palettes.
context-menu dialog 3 control 502
popup item 19
expect palette color
context-menu dialog 3 control 502
popup item 21
expect palette font

# The file commands: the file dialog, dialog 350, a drag.
context-menu dialog 3 control 502
popup item 513
wait dialog 680
click dialog 680 control 2
wait gone dialog 680
context-menu dialog 3 control 502
popup item 511
wait dialog 350
click dialog 350 control 353
wait gone dialog 350
drag start dialog 3 control 502
drag cancel
expect no messagebox
click dialog 3 control 504
wait gone dialog 3

# The view's popup holds what a view can do.
menu frame 256 item 620
key dialog 256 control 1000 Enter
wait dialog 440
expect text dialog 440 control 386 "ww ON"
context-menu dialog 440 control 442
popup item 458
context-menu dialog 440 control 442
popup item 444
click dialog 440 control 386
expect text dialog 440 control 386 "ww OFF"
expect title frame 256 "Quillet ver. 3.2   word wrap OFF"
mark
key dialog 440 control 442 F4
expect beeps 1000/50 1500/70 2200/90 3100/130
click dialog 440 control 443
wait gone dialog 440
click dialog 256 control 1003
wait dialog 2
# The copy from the view carries the line breaks.
context-menu dialog 2 control 402
popup item 406
expect text dialog 2 control 402 "Milk\nBread\nApples\nCoffee beans"
expect text dialog 2 control 410 "29966"
click dialog 2 control 404
wait gone dialog 2
click dialog 256 control 1006
expect exit 0
