# A default module no longer on the list is forgotten.
wait dialog 256
expect text dialog 256 control 1009 "B.QNB    3    4k Records"
click dialog 256 control 1006
expect exit 0
expect profile "QUILLET.INI" "QLT21" "DEFLOADMOD" text "No default ..."
