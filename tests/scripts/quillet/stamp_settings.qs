# The stamp settings: kinds check one item each, and "Include weekday
# name" is refused under time only. A WINPOS of 239 bytes gives defaults.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"
file "QUILLET.INI" text "[QLT21]\nWINPOS = x:0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000\n"

wait dialog 256
# The defaults apply.
expect position frame 256 100 75 460 640
expect checked frame 256 menu 343
expect checked frame 256 menu 344
expect checked frame 256 menu 621
expect checked frame 256 menu 622
expect checked frame 256 menu 455
expect checked frame 256 menu 34
expect checked frame 256 menu 37
menu frame 256 item 341
expect checked frame 256 menu 341
expect unchecked frame 256 menu 342
expect unchecked frame 256 menu 343
expect unchecked frame 256 menu 344
# Refused under time only.
menu frame 256 item 344
expect unchecked frame 256 menu 344
menu frame 256 item 342
expect checked frame 256 menu 342
expect unchecked frame 256 menu 341
menu frame 256 item 344
expect checked frame 256 menu 344
menu frame 256 item 344
expect unchecked frame 256 menu 344
menu frame 256 item 340
expect unchecked frame 256 menu 340
menu frame 256 item 121
expect checked frame 256 menu 121
click dialog 256 control 1006
expect exit 0
expect profile "QUILLET.INI" "QLT21" "WINPOS" size 240
