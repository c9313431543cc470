# The destination QUILLET_DESTINATION names, which prints on Letter.
file "QUILLET.DAT" records 255 50 "$RUN/PRICES.QNB"
env QUILLET_DESTINATION "Letter"

wait dialog 256
select dialog 256 control 1000 item "Notes"
click dialog 256 control 1002
wait dialog 440
mark
click dialog 440 control 448
answer "Is Your Printer Ready?" Yes
expect beeps 300/50 1000/70 1500/90 2200/130
click dialog 440 control 443
click dialog 256 control 1006
expect exit 0
