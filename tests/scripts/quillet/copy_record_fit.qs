# A text must fit the target's records with its terminator: 999 characters
# go into a module of 1000-byte records, 1000 do not. A target that cannot
# be read stops the command; a list of one module offers no copy.
copy "$FIXTURES/FIT.QNB" "FIT.QNB"
copy "$FIXTURES/C.QNB" "C.QNB"
file "GONE.QNB" text ""
file "QUILLET.DAT" records 255 50 "$RUN/FIT.QNB" "$RUN/C.QNB" "$RUN/GONE.QNB"

wait dialog 256
select dialog 256 control 1000 item "One too many"
context-menu dialog 256 control 1000
popup item 661
wait dialog 8
select dialog 8 control 664 item "$RUN/C.QNB"
click dialog 8 control 1
expect messagebox "Record too large to fit into target record" "Can Not copy record!"
answer "Record too large to fit into target record" OK
expect beeps none
expect file "C.QNB" size 46084

select dialog 256 control 1000 item "Fits exactly"
context-menu dialog 256 control 1000
popup item 662
wait dialog 8
expect title frame 8 "Select target for Move operation"
select dialog 8 control 664 item "$RUN/C.QNB"
click dialog 8 control 1
wait gone dialog 8
expect beeps 100/50 300/60 700/70 1300/80 2100/90 3100/100
expect file "C.QNB" size 47126
expect file "C.QNB" at 47125 hex "00"
expect file "FIT.QNB" size 74042
expect items dialog 256 control 1000 "One too many"
expect text dialog 256 control 1009 "FIT.QNB    1    30k Records"

# The third module's file went away: the store's message, nothing changed.
remove "GONE.QNB"
mark
context-menu dialog 256 control 1000
popup item 661
wait dialog 8
select dialog 8 control 664 item "$RUN/GONE.QNB"
click dialog 8 control 1
expect messagebox "Error ..." "data file could NOT be opened!"
answer "Error ..." OK
expect beeps 1000/1500
expect file "FIT.QNB" size 74042
expect items dialog 256 control 1000 "One too many"
click dialog 256 control 1006
expect exit 0
