# The names the Find window holds follow the modules: a record that qnb
# adds while the window is open shows at the next key, and a record
# renamed in the Edit window opened from the window is listed under its
# new name at once.
copy "$FIXTURES/SA.QNB" "SA.QNB"
copy "$FIXTURES/SC.QNB" "SC.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/SA.QNB" "$RUN/SC.QNB"
file "pools.txt" text "Rock pools at low tide."

wait dialog 256
menu frame 256 item 620
key dialog 256 control 1000 Ctrl+L
wait dialog 720
type dialog 720 control 722 "tid"
expect items dialog 720 control 723 "Tides — SC.QNB"
expect text dialog 720 control 726 "1 name, 0 texts"
run "qnb" add SC.QNB "Tide pools" pools.txt
expect items dialog 720 control 723 "Tides — SC.QNB"
type dialog 720 control 722 "e"
expect items dialog 720 control 723 "Tide pools — SC.QNB" "Tides — SC.QNB"
expect text dialog 720 control 726 "2 names, 0 texts"

# "Default Open Edit Mode": Enter opens the Edit window.
key dialog 720 control 722 Down Enter
wait dialog 3
expect text dialog 3 control 501 "Tides"
expect selection dialog 3 control 502 4 8
select dialog 3 control 501 text 0 5
type dialog 3 control 501 "Tide table"
click dialog 3 control 503
wait gone dialog 3
expect items dialog 720 control 723 "Tide pools — SC.QNB" "Tide table — SC.QNB"
expect selected dialog 720 control 723 1
key dialog 720 control 722 Escape
wait gone dialog 720
expect items dialog 256 control 1000 "Crème brûlée" "Harbour log" "Nothing" "Shopping"
expect file "SC.QNB" contains "Tide table"
click dialog 256 control 1006
expect exit 0
