# Two copies of the program on one module written in code page 850. The
# other copy converts it to UTF-8 while this one edits a record. This copy
# then saves the record into the module in UTF-8 and shows its names as
# they were and, when it quits, leaves UTF-8 as
# the module's encoding in QUILLET.INI, which the other copy wrote.
copy "$FIXTURES/CP850.QNB" "CP850.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/CP850.QNB"

wait dialog 256
expect items dialog 256 control 1000 "Caf\xC3\xA9 au lait" "Notes"
select dialog 256 control 1000 item "Notes"
click dialog 256 control 1001
wait dialog 3
run copy "copies/convert_to_utf8.qs"
expect profile "QUILLET.INI" "ENCODING" "$RUN/CP850.QNB" text "utf-8"
key dialog 3 control 502 Ctrl+End
type " na\xC3\xAFve"
click dialog 3 control 503
wait gone dialog 3
expect no messagebox
expect items dialog 256 control 1000 "Caf\xC3\xA9 au lait" "Notes"
expect file "CP850.QNB" contains "na\xC3\xAFve\0"
click dialog 256 control 1006
expect exit 0
run "grep" "-qF" "CP850.QNB = s:utf-8" "QUILLET.INI"
