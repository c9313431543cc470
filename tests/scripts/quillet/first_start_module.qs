# A first start on a module named on the command line (a double click in
# the file manager on an account that never ran Quillet): the questions
# come in their order, each offering what the user gave, the file's own
# extension and then the module; the program then runs on it, and the
# next start finds it on the list.
copy "$FIXTURES/C.QNB" "notes/My Notes.qnb"
args "notes/My Notes.qnb"

wait dialog 1250
expect text dialog 1250 control 1251 ".qnb"
click dialog 1250 control 1
wait dialog 230
expect items dialog 230 control 235 "$RUN/notes/My Notes.qnb"
expect selected dialog 230 control 235 0
click dialog 230 control 231
wait gone dialog 230
expect text dialog 256 control 1009 "My Notes.qnb    2    1k Records"
expect items dialog 256 control 1000 "Car service" "Plumber"
expect messagebox log none
click dialog 256 control 1006
expect exit 0
expect file "QUILLET.DAT" records 255 50 "$RUN/notes/My Notes.qnb"
expect profile user "QLT21" "FILEEXT" text ".qnb"
