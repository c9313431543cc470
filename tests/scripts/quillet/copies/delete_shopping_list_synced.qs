# The other copy of sync_view.qs: deletes "Shopping list" and quits.
wait dialog 256
select dialog 256 control 1000 item "Shopping list"
click dialog 256 control 1005
answer "Are You Sure ..." Yes
expect items dialog 256 control 1000 "Book: Dune" "Garden plan" "Holiday plan" "Meeting notes"
click dialog 256 control 1006
expect exit 0
