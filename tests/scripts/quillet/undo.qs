# Undo and redo many steps deep in the Edit window: twenty steps of
# typing (a step a word), pastes, cuts, a clear and stamps, taken back with
# Ctrl+Z and Alt+Backspace to the text as loaded (which itself cannot be
# undone) and made again with Ctrl+Y and Ctrl+Shift+Z to the byte; the
# popup's Undo item is enabled while there is something to undo and
# disabled after it was chosen, and the command beeps when there is
# nothing; the name field undoes its own typing; Save writes the text
# made again.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"
clock 2024-03-05 14:30:00
env LC_ALL C

wait dialog 256
select dialog 256 control 1000 item "Shopping list"
click dialog 256 control 1001
wait dialog 3
# A record just loaded: nothing to undo.
mark
key dialog 3 control 502 Ctrl+Z
expect text dialog 3 control 502 "Milk\nBread\nApples\nCoffee beans"
command dialog 3 459
expect beeps 400/100
context-menu dialog 3 control 502
expect disabled popup menu 459
popup dismiss

# Twenty steps.
key dialog 3 control 502 Ctrl+End
type dialog 3 control 502 "\ncafé – 5 € 東京 😀 naïve Über "
select dialog 3 control 502 text 0 4
key dialog 3 control 502 Ctrl+C
key dialog 3 control 502 Ctrl+End
key dialog 3 control 502 Ctrl+V
context-menu dialog 3 control 502
popup item 456
type dialog 3 control 502 " Zoë "
select dialog 3 control 502 text 5 11
key dialog 3 control 502 Ctrl+X
key dialog 3 control 502 Ctrl+Home
key dialog 3 control 502 Ctrl+V
select dialog 3 control 502 text 0 2
key dialog 3 control 502 Delete
key dialog 3 control 502 Ctrl+End
context-menu dialog 3 control 502
popup item 456
type dialog 3 control 502 "end 🎉 fin"
expect text dialog 3 control 502 "ead\nMilk\nApples\nCoffee beans\ncafé – 5 € 東京 😀 naïve Über Milk2:30:00 p.m.  Tue  3/05/24  Zoë 2:30:00 p.m.  Tue  3/05/24 end 🎉 fin"
context-menu dialog 3 control 502
expect enabled popup menu 459
popup dismiss

# Twenty steps back: the words, the stamp, the clear, the paste, the cut,
# the stamp and the paste, then the typing word by word.
key Ctrl+Z
key Alt+Backspace
key Ctrl+Z
expect text dialog 3 control 502 "ead\nMilk\nApples\nCoffee beans\ncafé – 5 € 東京 😀 naïve Über Milk2:30:00 p.m.  Tue  3/05/24  Zoë 2:30:00 p.m.  Tue  3/05/24 "
key Alt+Backspace
key Ctrl+Z
expect text dialog 3 control 502 "Bread\nMilk\nApples\nCoffee beans\ncafé – 5 € 東京 😀 naïve Über Milk2:30:00 p.m.  Tue  3/05/24  Zoë "
key Alt+Backspace
key Ctrl+Z
expect text dialog 3 control 502 "Milk\nBread\nApples\nCoffee beans\ncafé – 5 € 東京 😀 naïve Über Milk2:30:00 p.m.  Tue  3/05/24  Zoë "
key Alt+Backspace
key Ctrl+Z
key Alt+Backspace
expect text dialog 3 control 502 "Milk\nBread\nApples\nCoffee beans\ncafé – 5 € 東京 😀 naïve Über Milk"
key Ctrl+Z
expect text dialog 3 control 502 "Milk\nBread\nApples\nCoffee beans\ncafé – 5 € 東京 😀 naïve Über "
key Alt+Backspace
key Ctrl+Z
key Alt+Backspace
expect text dialog 3 control 502 "Milk\nBread\nApples\nCoffee beans\ncafé – 5 € 東京 "
key Ctrl+Z
key Alt+Backspace
key Ctrl+Z
key Alt+Backspace
key Ctrl+Z
expect text dialog 3 control 502 "Milk\nBread\nApples\nCoffee beans\n"
key Alt+Backspace
expect text dialog 3 control 502 "Milk\nBread\nApples\nCoffee beans"
# The text as loaded stays.
key Ctrl+Z
expect text dialog 3 control 502 "Milk\nBread\nApples\nCoffee beans"
context-menu dialog 3 control 502
expect disabled popup menu 459
popup dismiss

# And twenty steps forward again, to the byte.
key Ctrl+Y
expect text dialog 3 control 502 "Milk\nBread\nApples\nCoffee beans\n"
key Ctrl+Shift+Z
key Ctrl+Y
key Ctrl+Shift+Z
key Ctrl+Y
key Ctrl+Shift+Z
expect text dialog 3 control 502 "Milk\nBread\nApples\nCoffee beans\ncafé – 5 € 東京 "
key Ctrl+Y
key Ctrl+Shift+Z
key Ctrl+Y
key Ctrl+Shift+Z
key Ctrl+Y
expect text dialog 3 control 502 "Milk\nBread\nApples\nCoffee beans\ncafé – 5 € 東京 😀 naïve Über Milk2:30:00 p.m.  Tue  3/05/24 "
key Ctrl+Shift+Z
key Ctrl+Y
key Ctrl+Shift+Z
key Ctrl+Y
key Ctrl+Shift+Z
key Ctrl+Y
key Ctrl+Shift+Z
key Ctrl+Y
key Ctrl+Shift+Z
expect text dialog 3 control 502 "ead\nMilk\nApples\nCoffee beans\ncafé – 5 € 東京 😀 naïve Über Milk2:30:00 p.m.  Tue  3/05/24  Zoë 2:30:00 p.m.  Tue  3/05/24 end 🎉 fin"
key Ctrl+Y
expect text dialog 3 control 502 "ead\nMilk\nApples\nCoffee beans\ncafé – 5 € 東京 😀 naïve Über Milk2:30:00 p.m.  Tue  3/05/24  Zoë 2:30:00 p.m.  Tue  3/05/24 end 🎉 fin"

# The popup's Undo: one step, then disabled until the next change.
context-menu dialog 3 control 502
expect enabled popup menu 459
popup item 459
expect text dialog 3 control 502 "ead\nMilk\nApples\nCoffee beans\ncafé – 5 € 東京 😀 naïve Über Milk2:30:00 p.m.  Tue  3/05/24  Zoë 2:30:00 p.m.  Tue  3/05/24 end 🎉 "
context-menu dialog 3 control 502
expect disabled popup menu 459
popup dismiss
key dialog 3 control 502 Ctrl+Y
context-menu dialog 3 control 502
expect enabled popup menu 459
popup dismiss

# The name field keeps its own steps; its loaded name cannot be undone.
key dialog 3 control 501 End
type dialog 3 control 501 " ✓"
expect text dialog 3 control 501 "Shopping list ✓"
key dialog 3 control 501 Ctrl+Z
expect text dialog 3 control 501 "Shopping list "
key dialog 3 control 501 Alt+Backspace
expect text dialog 3 control 501 "Shopping list"
key dialog 3 control 501 Ctrl+Z
expect text dialog 3 control 501 "Shopping list"
expect text dialog 3 control 502 "ead\nMilk\nApples\nCoffee beans\ncafé – 5 € 東京 😀 naïve Über Milk2:30:00 p.m.  Tue  3/05/24  Zoë 2:30:00 p.m.  Tue  3/05/24 end 🎉 fin"

key dialog 3 control 502 Ctrl+S
wait gone dialog 3
expect file "A.QNB" contains "ead\r\nMilk\r\nApples\r\nCoffee beans\r\ncafé – 5 € 東京 😀 naïve Über Milk2:30:00 p.m.  Tue  3/05/24  Zoë 2:30:00 p.m.  Tue  3/05/24 end 🎉 fin\0"
click dialog 256 control 1006
expect exit 0
