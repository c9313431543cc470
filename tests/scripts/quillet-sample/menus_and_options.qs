# The menu bar: check marks, a sorted list, beeps switched off, and the
# About box.
file "ITEMS.TXT" text "2 x Pears\n1 x Apples\n3 x Figs\n"
args "ITEMS.TXT"

wait dialog 101
expect unchecked frame 100 menu 120
expect checked frame 100 menu 121
expect items dialog 101 control 204 "2 x Pears" "1 x Apples" "3 x Figs"

select dialog 101 control 204 item "3 x Figs"
menu frame 100 item 120
expect checked frame 100 menu 120
expect items dialog 101 control 204 "1 x Apples" "2 x Pears" "3 x Figs"
expect selected dialog 101 control 204 "3 x Figs"

# Sorted insertion, without the beep.
menu dialog 101 item 121
expect unchecked dialog 101 menu 121
mark
type dialog 101 control 202 "Lemons"
key Enter
expect items dialog 101 control 204 "1 x Apples" "1 x Lemons" "2 x Pears" "3 x Figs"
expect beeps none

# Alt and a mnemonic press a button.
select dialog 101 control 204 item "1 x Lemons"
key Alt+R
answer "Remove Item?" Yes
expect items dialog 101 control 204 "1 x Apples" "2 x Pears" "3 x Figs"

menu frame 100 item 130
wait messagebox "About Shopping List"
expect messagebox "About Shopping List" "Shopping List 1.0\nA sample of the platform layer."
expect disabled frame 100
key Enter
wait gone messagebox "About Shopping List"

# The popup menu clears the list.
context-menu dialog 101 control 204 at 10 10
popup item 403
expect items dialog 101 control 204
expect text dialog 101 control 214 "0 items"

menu frame 100 item 111
answer "Quit" No
expect exit 0
