expect failure "line 8: waiting for dialog 300: there is no dialog 300, and the program waits for input"
# Remove opens a question nobody answers: waiting for the rename dialog
# cannot succeed, and the run fails at once instead of hanging.
file "ITEMS.TXT" text "1 x Milk\n"
args "ITEMS.TXT"
select dialog 101 control 204 item 0
click dialog 101 control 205
wait dialog 300
