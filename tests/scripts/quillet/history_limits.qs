# The limits of the current module's history: shown, kept when cancelled,
# and new ones met at once (the oldest versions beyond them gone).
env TZ "UTC"
env LC_ALL "C"
copy "$FIXTURES/HIST.QNB" "H.QNB"
copy "$FIXTURES/HIST.QNB-history" "H.QNB-history"
file "QUILLET.DAT" records 255 50 "$RUN/H.QNB"

wait dialog 256
menu frame 256 item 393
wait dialog 763
expect title frame 763 "History limits of H.QNB"
expect value dialog 763 control 771 20
expect value dialog 763 control 772 32
key dialog 763 control 771 F1
wait frame 32528
expect selected frame 32528 control 1 "The history of a record"
close frame 32528
wait gone frame 32528
spin dialog 763 control 771 to 5
click dialog 763 control 2
wait gone dialog 763
menu frame 256 item 393
wait dialog 763
expect value dialog 763 control 771 20

spin dialog 763 control 771 to 1
spin dialog 763 control 772 to 2
click dialog 763 control 1
wait gone dialog 763
select dialog 256 control 1000 item "Shopping list"
context-menu dialog 256 control 1000
popup item 663
wait dialog 760
expect items dialog 760 control 766 "03/05/2024 14:31:00    10 bytes    Milk"
click dialog 760 control 2
wait gone dialog 760
menu frame 256 item 393
wait dialog 763
expect value dialog 763 control 771 1
expect value dialog 763 control 772 2
click dialog 763 control 2
wait gone dialog 763
click dialog 256 control 1006
expect exit 0
