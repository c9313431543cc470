# A list of 50 modules refuses Add, New and a drop with the same message.
copy "$FIXTURES/C.QNB" "M00.QNB"
copy "$FIXTURES/C.QNB" "M01.QNB"
copy "$FIXTURES/C.QNB" "M02.QNB"
copy "$FIXTURES/C.QNB" "M03.QNB"
copy "$FIXTURES/C.QNB" "M04.QNB"
copy "$FIXTURES/C.QNB" "M05.QNB"
copy "$FIXTURES/C.QNB" "M06.QNB"
copy "$FIXTURES/C.QNB" "M07.QNB"
copy "$FIXTURES/C.QNB" "M08.QNB"
copy "$FIXTURES/C.QNB" "M09.QNB"
copy "$FIXTURES/C.QNB" "M10.QNB"
copy "$FIXTURES/C.QNB" "M11.QNB"
copy "$FIXTURES/C.QNB" "M12.QNB"
copy "$FIXTURES/C.QNB" "M13.QNB"
copy "$FIXTURES/C.QNB" "M14.QNB"
copy "$FIXTURES/C.QNB" "M15.QNB"
copy "$FIXTURES/C.QNB" "M16.QNB"
copy "$FIXTURES/C.QNB" "M17.QNB"
copy "$FIXTURES/C.QNB" "M18.QNB"
copy "$FIXTURES/C.QNB" "M19.QNB"
copy "$FIXTURES/C.QNB" "M20.QNB"
copy "$FIXTURES/C.QNB" "M21.QNB"
copy "$FIXTURES/C.QNB" "M22.QNB"
copy "$FIXTURES/C.QNB" "M23.QNB"
copy "$FIXTURES/C.QNB" "M24.QNB"
copy "$FIXTURES/C.QNB" "M25.QNB"
copy "$FIXTURES/C.QNB" "M26.QNB"
copy "$FIXTURES/C.QNB" "M27.QNB"
copy "$FIXTURES/C.QNB" "M28.QNB"
copy "$FIXTURES/C.QNB" "M29.QNB"
copy "$FIXTURES/C.QNB" "M30.QNB"
copy "$FIXTURES/C.QNB" "M31.QNB"
copy "$FIXTURES/C.QNB" "M32.QNB"
copy "$FIXTURES/C.QNB" "M33.QNB"
copy "$FIXTURES/C.QNB" "M34.QNB"
copy "$FIXTURES/C.QNB" "M35.QNB"
copy "$FIXTURES/C.QNB" "M36.QNB"
copy "$FIXTURES/C.QNB" "M37.QNB"
copy "$FIXTURES/C.QNB" "M38.QNB"
copy "$FIXTURES/C.QNB" "M39.QNB"
copy "$FIXTURES/C.QNB" "M40.QNB"
copy "$FIXTURES/C.QNB" "M41.QNB"
copy "$FIXTURES/C.QNB" "M42.QNB"
copy "$FIXTURES/C.QNB" "M43.QNB"
copy "$FIXTURES/C.QNB" "M44.QNB"
copy "$FIXTURES/C.QNB" "M45.QNB"
copy "$FIXTURES/C.QNB" "M46.QNB"
copy "$FIXTURES/C.QNB" "M47.QNB"
copy "$FIXTURES/C.QNB" "M48.QNB"
copy "$FIXTURES/C.QNB" "M49.QNB"
copy "$FIXTURES/C.QNB" "extra/X.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/M00.QNB" "$RUN/M01.QNB" "$RUN/M02.QNB" "$RUN/M03.QNB" "$RUN/M04.QNB" "$RUN/M05.QNB" "$RUN/M06.QNB" "$RUN/M07.QNB" "$RUN/M08.QNB" "$RUN/M09.QNB" "$RUN/M10.QNB" "$RUN/M11.QNB" "$RUN/M12.QNB" "$RUN/M13.QNB" "$RUN/M14.QNB" "$RUN/M15.QNB" "$RUN/M16.QNB" "$RUN/M17.QNB" "$RUN/M18.QNB" "$RUN/M19.QNB" "$RUN/M20.QNB" "$RUN/M21.QNB" "$RUN/M22.QNB" "$RUN/M23.QNB" "$RUN/M24.QNB" "$RUN/M25.QNB" "$RUN/M26.QNB" "$RUN/M27.QNB" "$RUN/M28.QNB" "$RUN/M29.QNB" "$RUN/M30.QNB" "$RUN/M31.QNB" "$RUN/M32.QNB" "$RUN/M33.QNB" "$RUN/M34.QNB" "$RUN/M35.QNB" "$RUN/M36.QNB" "$RUN/M37.QNB" "$RUN/M38.QNB" "$RUN/M39.QNB" "$RUN/M40.QNB" "$RUN/M41.QNB" "$RUN/M42.QNB" "$RUN/M43.QNB" "$RUN/M44.QNB" "$RUN/M45.QNB" "$RUN/M46.QNB" "$RUN/M47.QNB" "$RUN/M48.QNB" "$RUN/M49.QNB"
wait dialog 256
menu frame 256 item 229
wait dialog 230
expect count dialog 230 control 235 50
click dialog 230 control 233
expect messagebox "Maximum number of modules in list ..." "Module Search List Is Full!"
answer "Maximum number of modules in list ..." OK
expect count dialog 230 control 235 50
click dialog 230 control 236
expect messagebox "Maximum number of modules in list ..." "Module Search List Is Full!"
answer "Maximum number of modules in list ..." OK
expect count dialog 230 control 235 50
drop dialog 230 control 235 files "$RUN/extra/X.QNB"
expect messagebox "Maximum number of modules in list ..." "Module Search List Is Full!"
answer "Maximum number of modules in list ..." OK
expect count dialog 230 control 235 50
expect no messagebox
click dialog 230 control 232
wait gone dialog 230
click dialog 256 control 1006
expect exit 0
