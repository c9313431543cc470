# A destination the print server does not know: the user is told at once
# and the record stays as it was in the View window.
file "QUILLET.DAT" records 255 50 "$RUN/PRICES.QNB"
env QUILLET_DESTINATION "Nowhere"

wait dialog 256
select dialog 256 control 1000 item "Prices"
click dialog 256 control 1002
wait dialog 440
mark
click dialog 440 control 448
answer "Is Your Printer Ready?" Yes
expect messagebox "Error ..." "No printer is set up under the name \"Nowhere\" (QUILLET_DESTINATION). Name one of the printers in the system's printer settings, or leave it unset for the default printer, then print again. Nothing was printed."
answer "Error ..." OK
expect beeps none
expect printer ""
expect text dialog 440 control 442 "caf\xC3\xA9 \xE2\x80\x93 5 \xE2\x82\xAC\n\fsecond page\n\fthird page"
click dialog 440 control 443
click dialog 256 control 1006
expect exit 0
