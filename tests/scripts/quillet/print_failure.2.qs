# No printer at all: a print command that is not there.
env QUILLET_PRINTER "|/nonexistent/lp -o raw"

wait dialog 256
select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1001
wait dialog 3
mark
click dialog 3 control 512
answer "Is Your Printer Ready?" Yes
expect messagebox "Error ..." "The printer could NOT be opened! Nothing was printed."
answer "Error ..." OK
expect beeps none
click dialog 3 control 504
wait gone dialog 3
click dialog 256 control 1006
expect exit 0
