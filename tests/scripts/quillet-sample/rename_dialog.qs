# The rename dialog: a modal dialog opened by a double click, by F2 and
# from the popup menu; its validation message; Escape and Cancel.
args "ITEMS.TXT"
file "ITEMS.TXT" text "1 x Milk\r\n2 x Bread\n\n"

wait dialog 101
expect items dialog 101 control 204 "1 x Milk" "2 x Bread"

double-click dialog 101 control 204 item "2 x Bread"
wait dialog 300
expect title dialog 300 "Rename Item"
expect disabled frame 100
expect text dialog 300 control 302 "2 x Bread"
expect focus dialog 300 control 302
expect selection dialog 300 control 302 0 9
type dialog 300 control 302 "3 x Rolls"
click dialog 300 control 1
wait gone dialog 300
expect enabled frame 100
expect items dialog 101 control 204 "1 x Milk" "3 x Rolls"
expect selected dialog 101 control 204 1

# An empty name is refused; the dialog stays.
select dialog 101 control 204 item 0
key dialog 101 control 204 F2
wait dialog 300
select dialog 300 control 302 text 0 8
key Delete
key Enter
expect messagebox "Error ..." "The new name cannot be empty."
answer "Error ..." OK
expect visible dialog 300
key Escape
wait gone dialog 300
expect items dialog 101 control 204 "1 x Milk" "3 x Rolls"

# Rename from the popup menu, closed by Cancel.
context-menu dialog 101 control 204
wait popup
expect enabled popup menu 402
popup item 402
wait dialog 300
click dialog 300 control 2
wait gone dialog 300

# Nothing selected: the popup's Remove and Rename are disabled.
click dialog 101 control 205
answer "Remove Item?" Yes
click dialog 101 control 205
answer "Remove Item?" Yes
expect items dialog 101 control 204
context-menu dialog 101 control 204 keyboard
expect disabled popup menu 401
expect disabled popup menu 402
popup dismiss
wait gone popup

close frame 100
answer "Quit" No
expect exit 0
