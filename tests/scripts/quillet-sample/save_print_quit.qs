# Notes in the MLE, Save to a file, printing, and quitting with the
# question about unsaved changes (File Exit ends through DosExit).
wait dialog 101
type dialog 101 control 202 "Milk"
key Enter
type dialog 101 control 202 "Tea"
key Enter
type dialog 101 control 210 "Buy early.\nCorner shop"
expect text dialog 101 control 210 "Buy early.\nCorner shop"
expect selection dialog 101 control 210 22 22
key Home
expect selection dialog 101 control 210 11 11

click dialog 101 control 211
expect file "SAMPLE.TXT" text "1 x Milk\n1 x Tea\n\nNotes:\nBuy early.\nCorner shop\n"
expect file "SAMPLE.TXT" size 48
expect file "SAMPLE.TXT" contains "Corner"
expect file "SAMPLE.TXT.tmp" missing
expect text dialog 101 control 214 "Saved"

mark
click dialog 101 control 212
expect printer "Shopping List\r\n\r\n1 x Milk\r\n1 x Tea\r\n\f"
expect printer contains "1 x Tea\r\n"

# Saved: the program ends without asking.
expect windowlist "Shopping List"
menu frame 100 item 111
expect exit 0
expect messagebox log none
