# A result dragged out of the results list leaves as a text file named
# after its record, text and name results alike; a drop on the results
# window itself is refused.
copy "$FIXTURES/SA.QNB" "SA.QNB"
copy "$FIXTURES/SB.QNB" "SB.QNB"
copy "$FIXTURES/SC.QNB" "SC.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/SA.QNB" "$RUN/SB.QNB" "$RUN/SC.QNB"

wait dialog 256
click dialog 256 control 1004
wait dialog 4
type dialog 4 control 701 "harbour"
check dialog 4 control 607 on
click dialog 4 control 443
wait dialog 690
select dialog 690 control 691 item 4
mark
drag start dialog 690 control 691
drag over dialog 690 control 691 refused
drag outside
expect dragout "Ferry times"
click dialog 690 control 696
wait gone dialog 690

click dialog 256 control 1004
wait dialog 4
check dialog 4 control 605 on
click dialog 4 control 443
wait dialog 690
expect items dialog 690 control 691 "HARBOUR LOG" "HARBOUR WALK"
select dialog 690 control 691 item 1
mark
drag start dialog 690 control 691
drag outside
expect dragout "harbour walk"
click dialog 690 control 696
wait gone dialog 690
click dialog 256 control 1006
expect exit 0
