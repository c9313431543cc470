# Find as you type over three modules: Ctrl+L and the menu item, its help
# on F1, names before texts (modules in list order, names sorted), the
# count, names alone under 3 characters; Ctrl+L selects the text; Up and
# Down in the field; Enter opens a record of the third module in View with
# the text found selected, as the search results do, and ">" steps through
# the list; "Case Sensitive" and "Current module only" are the search's
# own; Escape closes the window and the main window shows the current
# module as before. Its place is kept for the next start (find.2.qs).
copy "$FIXTURES/SA.QNB" "SA.QNB"
copy "$FIXTURES/SB.QNB" "SB.QNB"
copy "$FIXTURES/SC.QNB" "SC.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/SA.QNB" "$RUN/SB.QNB" "$RUN/SC.QNB"

wait dialog 256
select dialog 256 control 1000 item "Shopping"
key dialog 256 control 1000 Ctrl+L
wait dialog 720
expect title dialog 720 "Find"
expect position dialog 720 315 192 393 384
size dialog 720 to 100 100
expect position dialog 720 315 192 393 370
expect focus dialog 720 control 722
expect items dialog 720 control 723
expect text dialog 720 control 726 ""

key dialog 720 control 722 F1
wait frame 32528
expect selected frame 32528 control 1 "Finding as you type"
close frame 32528
wait gone frame 32528

# Under 3 characters only names; from 3 on texts too, after the names.
type dialog 720 control 722 "th"
expect items dialog 720 control 723 "Nothing — SA.QNB" "Weather — SB.QNB"
expect text dialog 720 control 726 "2 names"
type dialog 720 control 722 "e"
expect items dialog 720 control 723 "Weather — SB.QNB" "Crème brûlée — SA.QNB" "Harbour log — SA.QNB" "Old name — SB.QNB" "Ferry times — SC.QNB" "harbour walk — SC.QNB"
expect text dialog 720 control 726 "1 name, 5 texts"
expect selected dialog 720 control 723 0
# Ctrl+L again selects the text, to type another over it.
key dialog 720 control 722 Ctrl+L
expect selection dialog 720 control 722 0 3
key dialog 720 control 722 End

# Up and Down in the field choose the record; Enter opens it in View with
# the text found selected, its module the current one as the results
# window makes it.
key dialog 720 control 722 Down Down Down Down Down Down Up
expect selected dialog 720 control 723 4
expect focus dialog 720 control 722
key dialog 720 control 722 Enter
wait dialog 440
expect text dialog 440 control 441 "Ferry times"
expect text dialog 440 control 442 "The harbour ferry leaves at 9."
expect selection dialog 440 control 442 0 3
expect title dialog 440 "View Record       Module : SC.QNB       1k"
click dialog 440 control 596
expect text dialog 440 control 441 "harbour walk"
expect selection dialog 440 control 442 13 16
expect selected dialog 720 control 723 5
click dialog 440 control 596
expect text dialog 440 control 441 "Weather"
click dialog 440 control 443
wait gone dialog 440
expect focus dialog 720 control 722

# The search's own options rule it, and it changes them for the search.
check dialog 720 control 724 on
expect items dialog 720 control 723 "Weather — SB.QNB" "Crème brûlée — SA.QNB" "Harbour log — SA.QNB" "harbour walk — SC.QNB"
expect text dialog 720 control 726 "1 name, 3 texts"
expect focus dialog 720 control 722
check dialog 720 control 724 off
check dialog 720 control 725 on
expect items dialog 720 control 723 "Crème brûlée — SA.QNB" "Harbour log — SA.QNB"
expect text dialog 720 control 726 "0 names, 2 texts"
key dialog 720 control 722 Backspace Backspace Backspace
expect items dialog 720 control 723
expect text dialog 720 control 726 ""
move dialog 720 to 50 60
size dialog 720 to 500 420
expect position dialog 720 control 722 74 360 408 20
expect position dialog 720 control 723 18 72 464 278
expect position dialog 720 control 726 18 16 464 20
key dialog 720 control 722 Escape
wait gone dialog 720
expect items dialog 256 control 1000 "Crème brûlée" "Harbour log" "Nothing" "Shopping"
expect selected dialog 256 control 1000 "Shopping"
expect text dialog 256 control 1009 "SA.QNB    4    30k Records"
click dialog 256 control 1004
wait dialog 4
expect checked dialog 4 control 606
expect unchecked dialog 4 control 604
check dialog 4 control 606 off
click dialog 4 control 603
wait gone dialog 4

# The menu item; Ctrl+L does nothing while the menu cannot be used.
menu frame 256 item 480
wait dialog 720
close dialog 720
wait gone dialog 720
key dialog 256 control 1000 Enter
wait dialog 440
expect disabled frame 256 menu 100
key dialog 256 control 1000 Ctrl+L
wait gone dialog 720
click dialog 440 control 443
wait gone dialog 440
click dialog 256 control 1006
expect exit 0
