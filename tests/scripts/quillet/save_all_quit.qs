# Quit while an export's worker still shows "File was NOT saved.": the box
# comes to the front with the keyboard, the program waits for the answer,
# then ends as usual and keeps its settings.
copy "$FIXTURES/B.QNB" "B.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/B.QNB"

wait dialog 256
context-menu dialog 256 control 1000
popup item 667
wait dialog 370
type dialog 370 control 371 "$RUN/missing/ALL.TXT"
click dialog 370 control 1
wait gone dialog 370
expect messagebox "Error!" "File was NOT saved."
# The user goes back to the main window and quits.
focus dialog 256 control 1000
expect focus dialog 256 control 1000
click dialog 256 control 1006
expect focus messagebox "Error!" control 1
key Enter
expect exit 0
expect messagebox log "Error!" "File was NOT saved."
expect profile "QUILLET.INI" "QLT21" "WINPOS" size 240
