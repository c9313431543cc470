# The moved records are in the target after a restart.
file "QUILLET.DAT" records 255 50 "$RUN/B.QNB" "$RUN/A.QNB"
wait dialog 256
expect items dialog 256 control 1000 "Birthdays" "Garden plan" "Recipes" "Shopping list" "Travel"
expect text dialog 256 control 1009 "B.QNB    5    4k Records"
select dialog 256 control 1000 item "Shopping list"
click dialog 256 control 1002
wait dialog 440
expect text dialog 440 control 442 "Milk\nBread\nApples\nCoffee beans"
close dialog 440
wait gone dialog 440
click dialog 256 control 1006
expect exit 0
