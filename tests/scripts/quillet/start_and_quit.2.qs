# The second start restores the rectangle and the toggles.
wait dialog 256
expect position frame 256 40 50 520 600
expect title frame 256 "Quillet ver. 3.2  word wrap ON"
expect checked frame 256 menu 98
expect checked frame 256 menu 620
expect checked frame 256 menu 342
expect unchecked frame 256 menu 343
# Minimized at the end: the restored rectangle is what is kept.
minimize frame 256
close frame 256
expect exit 0
expect profile "QUILLET.INI" "QLT21" "WINPOS" size 240
