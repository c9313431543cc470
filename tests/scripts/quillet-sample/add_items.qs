# Adding items: typing, the quantity spin button, the Urgent check box,
# Enter for the default button, and what the list and the status show.
wait dialog 101
expect title frame 100 "Shopping List"
expect focus dialog 101 control 202
expect text dialog 101 control 214 "0 items"
expect disabled dialog 101 control 205

type dialog 101 control 202 "Milk"
expect text dialog 101 control 202 "Milk"
spin dialog 101 control 208 to 2
expect value dialog 101 control 208 2
click dialog 101 control 203
expect items dialog 101 control 204 "2 x Milk"
expect selected dialog 101 control 204 0
expect text dialog 101 control 202 ""
expect value dialog 101 control 208 1
expect beeps 880/50

# Enter presses the default button; the check box comes back unchecked.
type "Bread"
check dialog 101 control 206 on
expect checked dialog 101 control 206
key Enter
expect items dialog 101 control 204 "2 x Milk" "1 x Bread !"
expect selected dialog 101 control 204 "1 x Bread !"
expect unchecked dialog 101 control 206
expect text dialog 101 control 214 "2 items"
expect enabled dialog 101 control 205

# Editing keys in the field before adding.
type dialog 101 control 202 "Eggz"
key Backspace s Home Shift+End
expect selection dialog 101 control 202 0 4
key Delete
type "Apples"
key Enter
expect items dialog 101 control 204 "2 x Milk" "1 x Bread !" "1 x Apples"
expect count dialog 101 control 204 3

# An empty name is refused with a beep and a message.
mark
click dialog 101 control 203
expect messagebox "Error ..." "You must enter an item name."
expect beeps 300/100
answer "Error ..." OK
expect no messagebox
expect focus dialog 101 control 202

# The same item twice is refused.
type dialog 101 control 202 "Apples"
key Enter
expect messagebox "Attention!" "\"1 x Apples\" is already on the list."
answer "Attention!" OK
expect messagebox log "Error ..." "You must enter an item name." "Attention!" "\"1 x Apples\" is already on the list."
expect count dialog 101 control 204 3

# Selecting by position and by text; the list follows the keys.
select dialog 101 control 204 item 0
expect selected dialog 101 control 204 "2 x Milk"
focus dialog 101 control 204
key Down
expect selected dialog 101 control 204 1

# Remove asks first; No keeps the item, Yes removes it.
click dialog 101 control 205
answer "Remove Item?" No
expect count dialog 101 control 204 3
click dialog 101 control 205
expect messagebox "Remove Item?" "Remove \"1 x Bread !\" from the list?"
answer "Remove Item?" Yes
expect items dialog 101 control 204 "2 x Milk" "1 x Apples"
expect selected dialog 101 control 204 1

click dialog 101 control 213
answer "Quit" No
expect exit 0
