# Window places kept on a large screen (1600 x 1000), the next start on a
# smaller one: see window_places.2.qs.
env QUILLET_SCREEN 1600x1000
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"

wait dialog 256
size frame 256 to 560 690
move frame 256 to 1000 300
select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1002
wait dialog 440
size frame 440 to 1520 880
move frame 440 to 40 100
expect position frame 440 40 100 1520 880
click dialog 440 control 443
wait gone dialog 440
click dialog 256 control 1003
wait dialog 2
size frame 2 to 700 400
move frame 2 to 850 560
click dialog 2 control 404
wait gone dialog 2
expect position frame 256 1000 300 560 690
click dialog 256 control 1006
expect exit 0
