# Stopped while the search goes on after Con~tinue (here held by the
# message about a module that cannot be opened): the search ends there,
# no other search view opens, and "~Current" makes the module of the
# record shown the current one, not the module the walk had reached.
copy "$FIXTURES/SA.QNB" "SA.QNB"
copy "$FIXTURES/SC.QNB" "SC.QNB"
file "BAD.QNB" hex "00 00 31 75"
copy "$FIXTURES/SB.QNB" "SB.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/SA.QNB" "$RUN/SC.QNB" "$RUN/BAD.QNB" "$RUN/SB.QNB"

wait dialog 256
click dialog 256 control 1004
wait dialog 4
type dialog 4 control 701 "harbour"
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
expect title dialog 6 "Search Record       Module : SC.QNB       1k"
expect text dialog 6 control 901 "Ferry times"
click dialog 6 control 905
expect messagebox "Error ..." "data file could NOT be opened!"
# Con~tinue again answers nothing: the search is not at a match.
click dialog 6 control 905
expect visible dialog 6
expect text dialog 6 control 901 "Ferry times"
click dialog 6 control 911
wait gone dialog 6
answer "Error ..." OK
wait idle
expect no messagebox
expect file "QUILLET.DAT" records 255 50 "$RUN/SC.QNB" "$RUN/SA.QNB" "$RUN/BAD.QNB" "$RUN/SB.QNB"
expect items dialog 256 control 1000 "Ferry times" "harbour walk" "Tides"
expect text dialog 256 control 1009 "SC.QNB    3    1k Records"
expect enabled dialog 256 control 1001
click dialog 256 control 1006
expect exit 0
