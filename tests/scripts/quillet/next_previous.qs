# Next (597) and previous (598), as the View window sends them, wrap
# around the list and show the record in the View window.
copy "$FIXTURES/B.QNB" "B.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/B.QNB"

wait dialog 256
expect items dialog 256 control 1000 "Birthdays" "Recipes" "Travel"
select dialog 256 control 1000 item 2
command dialog 256 597
expect selected dialog 256 control 1000 0
command dialog 256 598
expect selected dialog 256 control 1000 2
command dialog 256 598
expect selected dialog 256 control 1000 1
command dialog 256 597
expect selected dialog 256 control 1000 2
expect text dialog 440 control 441 "Travel"
click dialog 440 control 443
wait gone dialog 440
click dialog 256 control 1006
expect exit 0
