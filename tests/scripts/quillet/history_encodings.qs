# The history of a code page 850 module shows its names and texts as the
# module's characters, and a version comes back as the module's bytes;
# once the module is converted to UTF-8, its versions are still the same
# characters and come back in UTF-8.
env TZ "UTC"
env LC_ALL "C"
clock 2024-03-06 09:00:00
copy "$FIXTURES/CP850.QNB" "CP.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/CP.QNB"

wait dialog 256
select dialog 256 control 1000 item "Café au lait"
click dialog 256 control 1001
wait dialog 3
key dialog 3 control 501 End
type dialog 3 control 501 " noir"
key dialog 3 control 502 Ctrl+Home Ctrl+Shift+End Delete
type dialog 3 control 502 "Schön"
click dialog 3 control 503
wait gone dialog 3
expect file "CP.QNB" at 44042 hex "53 63 68 94 6E 00"
context-menu dialog 256 control 1000
popup item 663
wait dialog 760
expect title frame 760 "History of 'Café au lait noir'"
expect items dialog 760 control 766 "03/06/2024 09:00:00    27 bytes    [Café au lait]  Crème brûlée"
click dialog 760 control 768
wait dialog 761
expect text dialog 761 control 765 "'Café au lait',  27 bytes,  kept 03/06/2024 09:00:00"
expect text dialog 761 control 770 "Crème brûlée\nKöln, Zürich."
click dialog 761 control 769
answer "Restore Version?" Yes
wait gone dialog 760
expect file "CP.QNB" at 44042 hex "43 72 8A 6D 65 20 62 72 96 6C 82 65 0D 0A 4B 94 6C 6E 2C 20 5A 81 72 69 63 68 2E 00"
expect items dialog 256 control 1000 "Café au lait noir" "Notes"

menu frame 256 item 392
wait dialog 395
select dialog 395 control 103 item "UTF-8"
click dialog 395 control 106
wait gone dialog 395
expect file "CP.QNB" at 44042 text "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65\r\nK\xC3\xB6ln, Z\xC3\xBCrich.\0"
select dialog 256 control 1000 item "Café au lait noir"
context-menu dialog 256 control 1000
popup item 663
wait dialog 760
expect items dialog 760 control 766 "03/06/2024 09:00:00    \xE2\x80\x87\x35 bytes    Schön" "03/06/2024 09:00:00    27 bytes    [Café au lait]  Crème brûlée"
select dialog 760 control 766 item 0
click dialog 760 control 769
answer "Restore Version?" Yes
wait gone dialog 760
expect file "CP.QNB" at 44042 hex "53 63 68 C3 B6 6E 00"
click dialog 256 control 1006
expect exit 0
