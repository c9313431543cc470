# The other copy of search_results_edit.qs: deletes "Tides" from SC.QNB.
wait dialog 256
click dialog 256 control 1007
expect text dialog 256 control 1009 "SC.QNB    3    1k Records"
select dialog 256 control 1000 item "Tides"
click dialog 256 control 1005
answer "Are You Sure ..." Yes
click dialog 256 control 1006
expect exit 0
