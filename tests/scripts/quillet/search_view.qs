# The search that stops at every record whose text holds the string, over
# three modules with matches in the first and the third: each match in
# the search view with the string selected and its module in the title,
# the main window held meanwhile; "+" and "-" in the record; the end with
# Con~tinue disabled and a beep; "~Current" makes the module of the
# record the current one, "~Original" shows the current one again.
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
expect title dialog 6 "Search Record       Module : SA.QNB       30k"
expect text dialog 6 control 901 "Harbour log"
expect selection dialog 6 control 902 15 22
expect focus dialog 6 control 902
expect text dialog 6 control 908 "29944"
expect text dialog 6 control 556 "Line : 1"
expect selected dialog 256 control 1000 "Harbour log"
expect disabled dialog 256 control 1001
expect disabled dialog 256 control 1004
expect disabled dialog 256 control 1007
expect disabled dialog 256 control 1008
# "+" finds the next occurrence in the record at once, on line 2, two
# positions before its text offset; then none; "-" goes back.
mark
click dialog 6 control 907
expect no messagebox
expect selection dialog 6 control 902 36 43
expect text dialog 6 control 556 "Line : 2"
expect beeps 3600/50
mark
key dialog 6 control 902 F2
expect selection dialog 6 control 902 43 43
expect beeps 2200/30 1200/70 800/40
key dialog 6 control 902 F3
expect selection dialog 6 control 902 36 43
click dialog 6 control 909
expect selection dialog 6 control 902 15 22
# Con~tinue: the next record, in the same module.
click dialog 6 control 905
wait idle
expect text dialog 6 control 901 "Shopping"
expect selection dialog 6 control 902 16 23
expect selected dialog 256 control 1000 "Shopping"
key dialog 6 control 902 F5
wait idle
expect text dialog 6 control 901 "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65"
# The third module: its name in the title, its record length too.
click dialog 6 control 905
wait idle
expect title dialog 6 "Search Record       Module : SC.QNB       1k"
expect text dialog 6 control 901 "harbour walk"
expect selection dialog 6 control 902 17 24
expect text dialog 6 control 908 "974"
expect text dialog 256 control 1009 "SC.QNB    3    1k Records"
expect selected dialog 256 control 1000 "harbour walk"
expect disabled dialog 256 control 1001
click dialog 6 control 905
wait idle
expect text dialog 6 control 901 "Ferry times"
expect selection dialog 6 control 902 4 11
# No more: Con~tinue is disabled, one beep, the view stays.
mark
click dialog 6 control 905
wait idle
expect disabled dialog 6 control 905
expect beeps 1200/100
expect visible dialog 6
expect text dialog 6 control 901 "Ferry times"
# "~Current": the third module becomes the current one, entries 0 and 2
# change places in the list file.
click dialog 6 control 911
wait gone dialog 6
expect file "QUILLET.DAT" records 255 50 "$RUN/SC.QNB" "$RUN/SB.QNB" "$RUN/SA.QNB"
expect items dialog 256 control 1000 "Ferry times" "harbour walk" "Tides"
expect text dialog 256 control 1009 "SC.QNB    3    1k Records"
expect enabled dialog 256 control 1001
expect enabled dialog 256 control 1004
expect enabled dialog 256 control 1008
expect enabled dialog 256 menu 229

# Case sensitive: "harbour" only where it is written so, from the new
# current module on; "~Original" shows the current module again.
click dialog 256 control 1004
wait dialog 4
check dialog 4 control 604 on
click dialog 4 control 443
wait dialog 6
expect title dialog 6 "Search Record       Module : SC.QNB       1k"
expect text dialog 6 control 901 "Ferry times"
expect selection dialog 6 control 902 4 11
click dialog 6 control 905
wait idle
expect title dialog 6 "Search Record       Module : SA.QNB       30k"
expect text dialog 6 control 901 "Harbour log"
# Cl~r forgets the string: "+" asks for one, refuses 2 characters, and
# searches what is typed by its own case rule.
mark
key dialog 6 control 902 F4
expect beeps 1000/50 1500/70 2200/90 3100/130
expect selection dialog 6 control 902 22 22
click dialog 6 control 557
key dialog 6 control 902 F2
wait dialog 210
expect text dialog 210 control 211 "harbour"
expect unchecked dialog 210 control 214
type "HA"
click dialog 210 control 212
expect messagebox "Attention!" "Search string must be at least 3 characters long ..."
answer "Attention!" OK
type "RBOUR"
check dialog 210 control 214 on
mark
click dialog 210 control 212
wait gone dialog 210
expect selection dialog 6 control 902 0 0
expect beeps 2200/30 1200/70 800/40
key dialog 6 control 902 F4
click dialog 6 control 557
click dialog 6 control 907
wait dialog 210
expect text dialog 210 control 211 "HARBOUR"
click dialog 210 control 212
wait gone dialog 210
expect selection dialog 6 control 902 15 22
# "Shopping" (HARBOUR) is passed over; the string is the search's again.
click dialog 6 control 905
wait idle
expect text dialog 6 control 901 "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65"
click dialog 6 control 904
wait gone dialog 6
expect file "QUILLET.DAT" records 255 50 "$RUN/SC.QNB" "$RUN/SB.QNB" "$RUN/SA.QNB"
expect items dialog 256 control 1000 "Ferry times" "harbour walk" "Tides"
expect selected dialog 256 control 1000 0
expect text dialog 256 control 1009 "SC.QNB    3    1k Records"
expect enabled dialog 256 control 1001

# A string no record holds: "No more matches found!" with its beep.
click dialog 256 control 1004
wait dialog 4
type dialog 4 control 701 "nowhere"
mark
click dialog 4 control 443
wait dialog 5
expect text dialog 5 control 101 "No more matches found!"
expect beeps 800/70
click dialog 5 control 469
wait gone dialog 5
expect text dialog 256 control 1009 "SC.QNB    3    1k Records"
expect enabled dialog 256 control 1004
click dialog 256 control 1006
expect exit 0
