# A conversion a character would not survive is refused: the UTF-8 data
# file holds a euro sign, which code page 850 cannot store; the record,
# the character and its place are named and the file stays as it was.
copy "$FIXTURES/SE.QNB" "SE.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/SE.QNB"

wait dialog 256
menu frame 256 item 392
wait dialog 395
expect text dialog 395 control 103 "UTF-8"
select dialog 395 control 103 item "Code page 850"
click dialog 395 control 106
wait messagebox "Error ..."
expect messagebox "Error ..." "The data file cannot be converted to Code page 850:\n\"Prices\": its text holds \"\xE2\x82\xAC\" (U+20AC) at line 1, column 3, which Code page 850 cannot store\nNothing was changed."
answer "Error ..." OK
wait dialog 395
click dialog 395 control 2
wait gone dialog 395
expect file "SE.QNB" at 44042 text "5 \xE2\x82\xAC a caf\xC3\xA9."
expect profile "QUILLET.INI" "ENCODING" "$RUN/SE.QNB" text "utf-8"
click dialog 256 control 1006
expect exit 0
