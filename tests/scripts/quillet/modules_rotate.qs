# "<" and ">" with three modules; a module that vanished meanwhile.
copy "$FIXTURES/A.QNB" "A.QNB"
copy "$FIXTURES/B.QNB" "B.QNB"
copy "$FIXTURES/C.QNB" "C.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/B.QNB" "$RUN/C.QNB"

wait dialog 256
click dialog 256 control 1008
expect text dialog 256 control 1009 "B.QNB    3    4k Records"
expect items dialog 256 control 1000 "Birthdays" "Recipes" "Travel"
expect selected dialog 256 control 1000 0
expect file "QUILLET.DAT" records 255 50 "$RUN/B.QNB" "$RUN/C.QNB" "$RUN/A.QNB"
click dialog 256 control 1007
expect text dialog 256 control 1009 "A.QNB    4    30k Records"
expect file "QUILLET.DAT" records 255 50 "$RUN/A.QNB" "$RUN/B.QNB" "$RUN/C.QNB"
click dialog 256 control 1007
expect text dialog 256 control 1009 "C.QNB    2    1k Records"
expect file "QUILLET.DAT" records 255 50 "$RUN/C.QNB" "$RUN/A.QNB" "$RUN/B.QNB"
# A goes behind the program's back; ">" would make it current.
remove "A.QNB"
click dialog 256 control 1008
expect messagebox "Can NOT find or load data file!!" "Press OK to correct invalid entry in Search Module list."
answer "Can NOT find or load data file!!" OK
expect text dialog 256 control 1009 "C.QNB    2    1k Records"
expect file "QUILLET.DAT" records 255 50 "$RUN/C.QNB" "$RUN/B.QNB"
click dialog 256 control 1008
expect text dialog 256 control 1009 "B.QNB    3    4k Records"
click dialog 256 control 1006
expect exit 0
