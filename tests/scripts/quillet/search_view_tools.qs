# The search view's own tools on the record it shows: Print (the
# question, the record on the printer, the tune), word wrap (the main
# window's setting and its check mark), Export to a file with dialog 350,
# the record dragged out as a text file, colours and fonts dropped on it,
# F1 on its help panel; the window's place and look are kept for the next
# start (search_view_tools.2.qs).
copy "$FIXTURES/SA.QNB" "SA.QNB"
copy "$FIXTURES/SB.QNB" "SB.QNB"
copy "$FIXTURES/SC.QNB" "SC.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/SA.QNB" "$RUN/SB.QNB" "$RUN/SC.QNB"

wait dialog 256
click dialog 256 control 1004
wait dialog 4
type dialog 4 control 701 "harbour"
click dialog 4 control 443
wait dialog 6
click dialog 6 control 905
wait idle
expect text dialog 6 control 901 "Shopping"
mark
click dialog 6 control 389
answer "Is Your Printer Ready?" Yes
expect printer "\rRecord Name : Shopping\r\n\n\rMilk, bread and HARBOUR fish.\n\f"
expect beeps 300/50 1000/70 1500/90 2200/130
expect focus dialog 6 control 902

click dialog 6 control 386
expect text dialog 6 control 386 "ww ON"
expect checked frame 256 menu 98
click dialog 6 control 386
expect text dialog 6 control 386 "ww OFF"
expect unchecked frame 256 menu 98

context-menu dialog 6 control 902
popup item 390
wait dialog 350
click dialog 350 control 352
wait gone dialog 350
expect file "TEMP.DOC" text "RECORD NAME : Shopping\r\n\r\nMilk, bread and HARBOUR fish."
expect focus dialog 6 control 902

context-menu dialog 6 control 902
popup item 458
expect selection dialog 6 control 902 29 0
drag start dialog 6 control 902
drag outside
expect dragout "Shopping"

expect checked frame 256 menu 36
drop dialog 6 control 902 color foreground 0x112233
drop dialog 6 control 902 font "12.Courier"
expect color dialog 6 control 901 foreground 0x112233
expect font dialog 6 control 901 "12.Courier"
expect unchecked frame 256 menu 36

key dialog 6 control 902 F1
wait frame 32528
expect selected frame 32528 control 1 "The search view"
close frame 32528
wait gone frame 32528

move frame 6 to 40 50
size frame 6 to 620 410
click dialog 6 control 904
wait gone dialog 6
click dialog 256 control 1006
expect exit 0
