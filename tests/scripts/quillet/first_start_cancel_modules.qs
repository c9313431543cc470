# Cancelling the module dialog at first start ends the program with 0 and
# leaves DATAFILE and DEFLOADMOD empty.
wait dialog 1250
click dialog 1250 control 1
wait dialog 230
click dialog 230 control 232
expect exit 0
expect profile "QUILLET.INI" "QLT21" "DATAFILE" text ""
expect profile "QUILLET.INI" "QLT21" "DEFLOADMOD" text ""
expect file "QUILLET.DAT" missing
