# Cancelling the extension dialog at first start ends the program with 0.
wait dialog 1250
click dialog 1250 control 2
expect exit 0
expect file "QUILLET.DAT" missing
