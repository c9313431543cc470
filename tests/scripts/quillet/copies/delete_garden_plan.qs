# The other copy of two_copies_edit.qs: deletes "Garden plan" and quits.
wait dialog 256
select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1005
answer "Are You Sure ..." Yes
expect items dialog 256 control 1000 "Book: Dune" "Meeting notes" "Shopping list"
click dialog 256 control 1006
expect exit 0
