# The date/time stamp: automatic in a new record, and at the cursor from
# the popup in the Edit window, after the stamp settings.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"
clock 2024-03-05 14:30:00
env LC_ALL C

wait dialog 256
menu frame 256 item 457
expect checked frame 256 menu 457
click dialog 256 control 1003
wait dialog 2
expect text dialog 2 control 402 "2:30:00 p.m.  Tue  3/05/24 "
expect text dialog 2 control 410 "29972"
expect selection dialog 2 control 402 27 27
key dialog 2 control 402 Escape
answer "Save File?" No
wait gone dialog 2

# Date only, without the weekday; 24 hours.
menu frame 256 item 342
menu frame 256 item 344
menu frame 256 item 340
select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1001
wait dialog 3
key dialog 3 control 502 End
context-menu dialog 3 control 502
popup item 456
expect text dialog 3 control 502 "Tomatoes along the south fence, beans by the shed.  3/05/24 "
expect selection dialog 3 control 502 60 60
click dialog 3 control 504
wait gone dialog 3
# Time only.
menu frame 256 item 341
click dialog 256 control 1001
wait dialog 3
context-menu dialog 3 control 502
popup item 456
expect text dialog 3 control 502 "14:30:00 Tomatoes along the south fence, beans by the shed."
expect selection dialog 3 control 502 9 9
click dialog 3 control 504
wait gone dialog 3
click dialog 256 control 1006
expect exit 0
