# The file locator: the folder it shows (its whole path in the drive field,
# the tree of folders), paths typed into the name field, the selected
# file's size, and the folder it remembers.
copy "$FIXTURES/A.QNB" "A.QNB"
# A module's history beside it is no module: the locator never lists it.
copy "$FIXTURES/HIST.QNB-history" "A.QNB-history"
copy "$FIXTURES/C.QNB" "more/C.QNB"
file "more/readme.txt" text "not a module"
mkdir "more/inner"
mkdir "more/a folder with a long name/and a longer one below it"
mkdir "home/notes"
copy "$FIXTURES/C.QNB" "home/notes/N.QNB"
env HOME "$RUN/home"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"
wait dialog 256
menu frame 256 item 229
wait dialog 230
click dialog 230 control 233
wait dialog 680
expect title dialog 680 "Select File ..."
expect text dialog 680 control 101 "File Size :"
# The program's folder first, with the module mask.
expect text dialog 680 control 260 "$RUN"
expect items dialog 680 control 266 "A.QNB"
select dialog 680 control 266 item "A.QNB"
expect text dialog 680 control 681 "164168"
# A double click on a folder of the tree enters it; the size goes.
double-click dialog 680 control 264 item "more"
expect text dialog 680 control 260 "$RUN/more"
expect selected dialog 680 control 264 "more"
expect items dialog 680 control 266 "C.QNB"
expect text dialog 680 control 681 ""
expect text dialog 680 control 258 "*.QNB"
# Paths typed into the name field: relative, "..", absolute (longer than
# a name), and from the home folder.
key dialog 680 control 258 End Shift+Home Delete
type dialog 680 control 258 "inner\n"
expect text dialog 680 control 260 "$RUN/more/inner"
expect items dialog 680 control 266
key dialog 680 control 258 End Shift+Home Delete
type dialog 680 control 258 "$RUN/more/a folder with a long name/and a longer one below it\n"
expect text dialog 680 control 260 "$RUN/more/a folder with a long name/and a longer one below it"
key dialog 680 control 258 End Shift+Home Delete
type dialog 680 control 258 "../../inner\n"
expect text dialog 680 control 260 "$RUN/more/inner"
key dialog 680 control 258 End Shift+Home Delete
type dialog 680 control 258 "../..\n"
expect text dialog 680 control 260 "$RUN"
key dialog 680 control 258 End Shift+Home Delete
type dialog 680 control 258 "~/notes\n"
expect text dialog 680 control 260 "$RUN/home/notes"
expect items dialog 680 control 266 "N.QNB"
# Back up the tree, into "more", and a module chosen there.
double-click dialog 680 control 264 item "run"
expect text dialog 680 control 260 "$RUN"
double-click dialog 680 control 264 item "more"
select dialog 680 control 266 item "C.QNB"
expect text dialog 680 control 681 "46084"
click dialog 680 control 1
wait gone dialog 680
expect items dialog 230 control 235 "$RUN/A.QNB" "$RUN/more/C.QNB"
# The next search starts in that folder.
click dialog 230 control 233
wait dialog 680
expect text dialog 680 control 260 "$RUN/more"
expect items dialog 680 control 266 "C.QNB"
click dialog 680 control 2
wait gone dialog 680
click dialog 230 control 231
wait gone dialog 230
click dialog 256 control 1006
expect exit 0
