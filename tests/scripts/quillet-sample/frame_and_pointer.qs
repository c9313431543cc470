# The frame as a person handles it: minimize, restore, move, size; the
# Window List; the pointer; a colour and a font dropped from the palettes.
wait frame 100
expect windowlist contains "Shopping List"
expect windowlist lacks "Rename Item"

minimize frame 100
expect hidden dialog 101
restore frame 100
expect visible dialog 101
move frame 100 to 20 30
size frame 100 to 500 420
expect visible frame 100

point dialog 101 control 204 at 5 5
expect pointer arrow

drop dialog 101 control 204 color background 0xFFFFCC
expect color dialog 101 control 204 background 0xFFFFCC
drop dialog 101 control 204 font "10.Helv"
expect font dialog 101 control 204 "10.Helv"

# Tab moves the focus from the field over the tab stops.
focus dialog 101 control 202
key Tab
expect focus dialog 101 control 203
key Shift+Tab
expect focus dialog 101 control 202

close frame 100
expect exit 0
