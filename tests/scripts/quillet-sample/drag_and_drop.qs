# Drags: text files dropped on the list from another program, an item
# dragged out to another program as a file, drags the list refuses, and
# the palettes asked for.
file "MORE.TXT" text "4 x Lemons\n5 x Limes\n"
file "picture.bin" hex "00 01 02 03"

wait dialog 101
drop dialog 101 control 204 files "MORE.TXT"
expect dragover accepted
expect items dialog 101 control 204 "4 x Lemons" "5 x Limes"
drop dialog 101 control 204 files "$RUN/picture.bin"
expect dragover refused
expect count dialog 101 control 204 2

select dialog 101 control 204 item "5 x Limes"
drag start dialog 101 control 204
drag over dialog 101 control 204 refused
drag over dialog 101 control 210 refused
drag outside
expect dragout "5 x Limes.TXT"
expect file "TMPDIR/5 x Limes.TXT" text "5 x Limes\n"

# Cancelled, and refused by the other program: nothing more happens.
mark
drag start dialog 101 control 204
drag cancel
expect dragout none
drag start dialog 101 control 204 at 3 3
drag outside refused
expect dragout "5 x Limes.TXT"
expect count dialog 101 control 204 2

expect palette none
menu frame 100 item 122
expect palette color
menu frame 100 item 123
expect palette font

close frame 100
answer "Quit" No
expect exit 0
