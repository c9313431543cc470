# A search over 50 modules, the third of which cannot be opened: it is
# told and skipped and the search goes on; Stop while the walk waits on
# that message keeps the results found so far; closing the window then
# takes it away once the walk has put the main window back; the name search
# stops too; "Current module only" never loads another module.
copy "$FIXTURES/SA.QNB" "M01.QNB"
copy "$FIXTURES/SC.QNB" "M02.QNB"
file "M03.QNB" hex "00 00 31 75"
copy "$FIXTURES/SC.QNB" "M04.QNB"
copy "$FIXTURES/SA.QNB" "M05.QNB"
copy "$FIXTURES/SC.QNB" "M06.QNB"
copy "$FIXTURES/SA.QNB" "M07.QNB"
copy "$FIXTURES/SC.QNB" "M08.QNB"
copy "$FIXTURES/SA.QNB" "M09.QNB"
copy "$FIXTURES/SC.QNB" "M10.QNB"
copy "$FIXTURES/SA.QNB" "M11.QNB"
copy "$FIXTURES/SC.QNB" "M12.QNB"
copy "$FIXTURES/SA.QNB" "M13.QNB"
copy "$FIXTURES/SC.QNB" "M14.QNB"
copy "$FIXTURES/SA.QNB" "M15.QNB"
copy "$FIXTURES/SC.QNB" "M16.QNB"
copy "$FIXTURES/SA.QNB" "M17.QNB"
copy "$FIXTURES/SC.QNB" "M18.QNB"
copy "$FIXTURES/SA.QNB" "M19.QNB"
copy "$FIXTURES/SC.QNB" "M20.QNB"
copy "$FIXTURES/SA.QNB" "M21.QNB"
copy "$FIXTURES/SC.QNB" "M22.QNB"
copy "$FIXTURES/SA.QNB" "M23.QNB"
copy "$FIXTURES/SC.QNB" "M24.QNB"
copy "$FIXTURES/SA.QNB" "M25.QNB"
copy "$FIXTURES/SC.QNB" "M26.QNB"
copy "$FIXTURES/SA.QNB" "M27.QNB"
copy "$FIXTURES/SC.QNB" "M28.QNB"
copy "$FIXTURES/SA.QNB" "M29.QNB"
copy "$FIXTURES/SC.QNB" "M30.QNB"
copy "$FIXTURES/SA.QNB" "M31.QNB"
copy "$FIXTURES/SC.QNB" "M32.QNB"
copy "$FIXTURES/SA.QNB" "M33.QNB"
copy "$FIXTURES/SC.QNB" "M34.QNB"
copy "$FIXTURES/SA.QNB" "M35.QNB"
copy "$FIXTURES/SC.QNB" "M36.QNB"
copy "$FIXTURES/SA.QNB" "M37.QNB"
copy "$FIXTURES/SC.QNB" "M38.QNB"
copy "$FIXTURES/SA.QNB" "M39.QNB"
copy "$FIXTURES/SC.QNB" "M40.QNB"
copy "$FIXTURES/SA.QNB" "M41.QNB"
copy "$FIXTURES/SC.QNB" "M42.QNB"
copy "$FIXTURES/SA.QNB" "M43.QNB"
copy "$FIXTURES/SC.QNB" "M44.QNB"
copy "$FIXTURES/SA.QNB" "M45.QNB"
copy "$FIXTURES/SC.QNB" "M46.QNB"
copy "$FIXTURES/SA.QNB" "M47.QNB"
copy "$FIXTURES/SC.QNB" "M48.QNB"
copy "$FIXTURES/SA.QNB" "M49.QNB"
copy "$FIXTURES/SC.QNB" "M50.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/M01.QNB" "$RUN/M02.QNB" "$RUN/M03.QNB" "$RUN/M04.QNB" "$RUN/M05.QNB" "$RUN/M06.QNB" "$RUN/M07.QNB" "$RUN/M08.QNB" "$RUN/M09.QNB" "$RUN/M10.QNB" "$RUN/M11.QNB" "$RUN/M12.QNB" "$RUN/M13.QNB" "$RUN/M14.QNB" "$RUN/M15.QNB" "$RUN/M16.QNB" "$RUN/M17.QNB" "$RUN/M18.QNB" "$RUN/M19.QNB" "$RUN/M20.QNB" "$RUN/M21.QNB" "$RUN/M22.QNB" "$RUN/M23.QNB" "$RUN/M24.QNB" "$RUN/M25.QNB" "$RUN/M26.QNB" "$RUN/M27.QNB" "$RUN/M28.QNB" "$RUN/M29.QNB" "$RUN/M30.QNB" "$RUN/M31.QNB" "$RUN/M32.QNB" "$RUN/M33.QNB" "$RUN/M34.QNB" "$RUN/M35.QNB" "$RUN/M36.QNB" "$RUN/M37.QNB" "$RUN/M38.QNB" "$RUN/M39.QNB" "$RUN/M40.QNB" "$RUN/M41.QNB" "$RUN/M42.QNB" "$RUN/M43.QNB" "$RUN/M44.QNB" "$RUN/M45.QNB" "$RUN/M46.QNB" "$RUN/M47.QNB" "$RUN/M48.QNB" "$RUN/M49.QNB" "$RUN/M50.QNB"

wait dialog 256
click dialog 256 control 1004
wait dialog 4
type dialog 4 control 701 "harbour"
check dialog 4 control 607 on
click dialog 4 control 443
expect messagebox "Error ..." "data file could NOT be opened!"
expect text dialog 256 control 1009 "M02.QNB    3    1k Records"
expect disabled dialog 690 control 692
click dialog 690 control 697
mark
answer "Error ..." OK
wait idle
expect items dialog 690 control 691 "Harbour log" "Shopping" "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65" "harbour walk" "Ferry times"
expect title dialog 690 "Number of records found : 5"
expect beeps 1200/100
expect enabled dialog 690 control 692
expect text dialog 256 control 1009 "M01.QNB    4    30k Records"
select dialog 690 control 691 item 4
click dialog 690 control 692
wait dialog 440
expect title dialog 440 "View Record       Module : M02.QNB       1k"
click dialog 440 control 443
wait gone dialog 440
click dialog 690 control 696
wait gone dialog 690

# Told and skipped: every other module is searched; the results have the
# keyboard afterwards.
click dialog 256 control 1004
wait dialog 4
click dialog 4 control 443
mark
answer "Error ..." OK
wait idle
expect title dialog 690 "Number of records found : 122"
expect focus dialog 690 control 691
expect beeps 1200/100
expect count dialog 690 control 691 122
select dialog 690 control 691 item 121
click dialog 690 control 692
wait dialog 440
expect text dialog 440 control 441 "Ferry times"
expect title dialog 440 "View Record       Module : M50.QNB       1k"
click dialog 440 control 443
wait gone dialog 440
click dialog 690 control 696
wait gone dialog 690
expect text dialog 256 control 1009 "M01.QNB    4    30k Records"

# Closing the window while the walk waits: it goes when the walk has ended.
click dialog 256 control 1004
wait dialog 4
click dialog 4 control 443
expect messagebox "Error ..." "data file could NOT be opened!"
close dialog 690
answer "Error ..." OK
wait gone dialog 690
expect items dialog 256 control 1000 "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65" "Harbour log" "Nothing" "Shopping"
expect selected dialog 256 control 1000 0
expect text dialog 256 control 1009 "M01.QNB    4    30k Records"

# The name search stops as well.
click dialog 256 control 1004
wait dialog 4
check dialog 4 control 605 on
click dialog 4 control 443
expect messagebox "Error ..." "data file could NOT be opened!"
click dialog 690 control 697
answer "Error ..." OK
wait idle
expect items dialog 690 control 691 "HARBOUR LOG" "HARBOUR WALK"
click dialog 690 control 696
wait gone dialog 690

# The current module only: the damaged third module is never loaded.
click dialog 256 control 1004
wait dialog 4
check dialog 4 control 605 off
check dialog 4 control 606 on
mark
click dialog 4 control 443
wait dialog 690
expect title dialog 690 "Number of records found : 3"
expect no messagebox
expect messagebox log none
click dialog 690 control 696
wait gone dialog 690
click dialog 256 control 1006
expect exit 0
