# Dialog 1250 from the menu: ".tx", "txt." and an empty field are refused,
# ".txt" is taken as typed; the list file goes and the program ends with 0.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"
wait dialog 256
menu frame 256 item 1200
wait dialog 1250
expect selection dialog 1250 control 1251 0 4
type dialog 1250 control 1251 ".tx"
click dialog 1250 control 1
expect messagebox "Error!" "File extention not allowed."
answer "Error!" OK
select dialog 1250 control 1251 text 0 3
type dialog 1250 control 1251 "txt."
click dialog 1250 control 1
answer "Error!" OK
select dialog 1250 control 1251 text 0 4
key Delete
click dialog 1250 control 1
answer "Error!" OK
type dialog 1250 control 1251 ".txt"
click dialog 1250 control 1
expect exit 0
expect profile user "QLT21" "FILEEXT" text ".txt"
expect file "QUILLET.DAT" missing
