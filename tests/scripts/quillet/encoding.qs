# The text encoding of a data file written in code page 850: Save ALL
# writes its records in UTF-8; the dialog shows its encoding; "Read as" keeps another choice in QUILLET.INI and back; Convert
# to UTF-8 names the record that no longer fits and changes nothing when
# the user says No, then rewrites every record, the rest of the long text
# going on in "Accents 2", and keeps UTF-8 as the module's encoding.
copy "$FIXTURES/SD.QNB" "SD.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/SD.QNB"

wait dialog 256
expect items dialog 256 control 1000 "Accents" "Caf\xC3\xA9 meeting"
context-menu dialog 256 control 1000
popup item 667
wait dialog 370
click dialog 370 control 1
wait gone dialog 370
expect beeps contains 2400/100
expect file "FOUND.DOC" contains "Record Name : Caf\xC3\xA9 meeting\r\n\r\nLunch at the caf\xC3\xA9.\r\nThen the harbour.\r\n\r\n"
expect file "FOUND.DOC" contains "Record Name : Accents\r\n\r\n\xC3\xA9\xC3\xA9\xC3\xA9"
menu frame 256 item 392
wait dialog 395
expect title dialog 395 "Text encoding of the data file"
expect text dialog 395 control 101 "Data file : SD.QNB"
expect text dialog 395 control 103 "Code page 850"
expect items dialog 395 control 103 "UTF-8" "Code page 850" "Windows-1252" "ISO-8859-15"
select dialog 395 control 103 item "Windows-1252"
click dialog 395 control 1
wait gone dialog 395
expect profile "QUILLET.INI" "ENCODING" "$RUN/SD.QNB" text "cp1252"
expect file "SD.QNB" at 44042 text "Lunch at the caf\x82."
# 0x82 is a low quotation mark in Windows-1252.
expect items dialog 256 control 1000 "Accents" "Caf\xE2\x80\x9A meeting"

menu frame 256 item 392
wait dialog 395
expect text dialog 395 control 103 "Windows-1252"
select dialog 395 control 103 item "Code page 850"
click dialog 395 control 1
wait gone dialog 395
expect profile "QUILLET.INI" "ENCODING" "$RUN/SD.QNB" text "cp850"
expect items dialog 256 control 1000 "Accents" "Caf\xC3\xA9 meeting"

menu frame 256 item 392
wait dialog 395
select dialog 395 control 103 item "UTF-8"
mark
click dialog 395 control 106
wait messagebox "Attention!"
expect messagebox "Attention!" "In UTF-8 these records no longer fit:\n\"Accents\": its text takes 1996 bytes in UTF-8, more than the 999 its slot holds; the rest goes on in new records\nConvert the data file so?"
answer "Attention!" No
wait dialog 395
expect file "SD.QNB" size 46084
expect file "SD.QNB" at 44042 text "Lunch at the caf\x82."
click dialog 395 control 106
answer "Attention!" Yes
wait gone dialog 395
expect items dialog 256 control 1000 "Accents" "Accents 2" "Caf\xC3\xA9 meeting"
expect text dialog 256 control 1009 "SD.QNB    3    1k Records"
expect file "SD.QNB" at 44042 text "Lunch at the caf\xC3\xA9.\r\nThen the harbour."
expect file "SD.QNB-journal" missing
expect profile "QUILLET.INI" "ENCODING" "$RUN/SD.QNB" text "utf-8"
click dialog 256 control 1006
expect exit 0
