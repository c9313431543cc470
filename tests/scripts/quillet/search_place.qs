# The results window: its first place from the screen's size, no smaller
# than its minimum, its list and group box following its size, the main
# window minimized with it, and the place kept for the next start
# (search_place.2.qs).
copy "$FIXTURES/SA.QNB" "SA.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/SA.QNB"

wait dialog 256
click dialog 256 control 1004
wait dialog 4
type dialog 4 control 701 "harbour"
check dialog 4 control 607 on
click dialog 4 control 443
wait dialog 690
expect position dialog 690 409 307 326 217
size dialog 690 to 120 90
expect position dialog 690 409 307 326 217
size dialog 690 to 400 300
move dialog 690 to 100 120
expect position dialog 690 100 120 400 300
expect position dialog 690 control 101 11 18 379 249
expect position dialog 690 control 691 18 96 365 146
minimize dialog 690
expect hidden dialog 256
restore dialog 690
expect visible dialog 256
expect position dialog 690 100 120 400 300
click dialog 690 control 696
wait gone dialog 690
click dialog 256 control 1006
expect exit 0
