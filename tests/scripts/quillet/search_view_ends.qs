# How the search view ends: closed or Escape answers "~Original";
# minimized it hides the main window and restored it shows it again;
# closed while minimized it stops the search, the main window shows again
# and the program goes on; F5 after the last match ends the search as
# "~Original" does, and the view stays until it is closed.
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
click dialog 6 control 905
wait idle
click dialog 6 control 905
wait idle
expect text dialog 6 control 901 "harbour walk"
close frame 6
wait gone dialog 6
expect items dialog 256 control 1000 "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65" "Harbour log" "Nothing" "Shopping"
expect text dialog 256 control 1009 "SA.QNB    4    30k Records"
expect enabled dialog 256 control 1001
expect file "QUILLET.DAT" records 255 50 "$RUN/SA.QNB" "$RUN/SB.QNB" "$RUN/SC.QNB"

click dialog 256 control 1004
wait dialog 4
click dialog 4 control 443
wait dialog 6
key dialog 6 control 902 Escape
wait gone dialog 6
expect enabled dialog 256 control 1004

# Minimized and restored, then closed while minimized in the third module.
click dialog 256 control 1004
wait dialog 4
click dialog 4 control 443
wait dialog 6
minimize frame 6
expect hidden frame 256
restore frame 6
expect visible frame 256
expect text dialog 6 control 901 "Harbour log"
key dialog 6 control 902 F5
wait idle
key dialog 6 control 902 F5
wait idle
key dialog 6 control 902 F5
wait idle
expect text dialog 256 control 1009 "SC.QNB    3    1k Records"
minimize frame 6
expect hidden frame 256
close frame 6
wait gone dialog 6
expect visible frame 256
expect text dialog 256 control 1009 "SA.QNB    4    30k Records"
expect items dialog 256 control 1000 "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65" "Harbour log" "Nothing" "Shopping"
expect enabled dialog 256 control 1001
expect enabled dialog 256 control 1008
expect file "QUILLET.DAT" records 255 50 "$RUN/SA.QNB" "$RUN/SB.QNB" "$RUN/SC.QNB"
# The program goes on.
select dialog 256 control 1000 item "Nothing"
click dialog 256 control 1002
wait dialog 440
expect text dialog 440 control 441 "Nothing"
click dialog 440 control 443
wait gone dialog 440

# F5 after the last match: the search ends as for "~Original", the view
# stays with its record until it is closed.
click dialog 256 control 1004
wait dialog 4
click dialog 4 control 443
wait dialog 6
key dialog 6 control 902 F5
wait idle
key dialog 6 control 902 F5
wait idle
key dialog 6 control 902 F5
wait idle
key dialog 6 control 902 F5
wait idle
expect text dialog 6 control 901 "Ferry times"
mark
key dialog 6 control 902 F5
wait idle
expect disabled dialog 6 control 905
expect beeps 1200/100
key dialog 6 control 902 F5
wait idle
expect visible dialog 6
expect text dialog 6 control 901 "Ferry times"
expect text dialog 256 control 1009 "SA.QNB    4    30k Records"
expect enabled dialog 256 control 1001
# Its own search still works; "~Current" has nothing left to answer.
click dialog 6 control 557
click dialog 6 control 907
expect selection dialog 6 control 902 4 11
click dialog 6 control 911
wait gone dialog 6
expect file "QUILLET.DAT" records 255 50 "$RUN/SA.QNB" "$RUN/SB.QNB" "$RUN/SC.QNB"
expect text dialog 256 control 1009 "SA.QNB    4    30k Records"
click dialog 256 control 1006
expect exit 0
