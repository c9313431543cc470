# A first start in an empty folder: the extension, then the modules, with
# the main window showing behind them; New makes NOTES.QNB, OK makes it
# current.
wait dialog 1250
expect visible frame 256
expect visible dialog 256 control 1000
expect title frame 256 "Quillet ver. 3.2   word wrap OFF"
expect disabled frame 256
expect title dialog 1250 "Set data file extention"
expect text dialog 1250 control 1251 ".QNB"
click dialog 1250 control 1
wait dialog 230
expect visible frame 256
expect items dialog 230 control 235
click dialog 230 control 236
wait dialog 11
type dialog 11 control 382 "NOTES"
spin dialog 11 control 383 to 5
click dialog 11 control 1
wait gone dialog 11
expect items dialog 230 control 235 "$RUN/NOTES.QNB"
expect selected dialog 230 control 235 0
expect file "NOTES.QNB" size 44000
# Entry 0's record length: 5 × 1000 = 0x1388.
expect file "NOTES.QNB" at 2 hex "88 13"
click dialog 230 control 231
wait dialog 256
expect text dialog 256 control 1009 "NOTES.QNB    0    5k Records"
expect count dialog 256 control 1000 0
expect file "QUILLET.DAT" records 255 50 "$RUN/NOTES.QNB"
click dialog 256 control 1006
expect exit 0
expect profile "QUILLET.INI" "QLT21" "DATAFILE" text "$RUN/NOTES.QNB"
expect profile user "QLT21" "FILEEXT" text ".QNB"
