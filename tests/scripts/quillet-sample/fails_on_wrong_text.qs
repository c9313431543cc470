expect failure "line 6: expected text of control 214 in dialog 101 to be \"5 items\", found \"1 item\""
# A check that does not hold ends the run and names both sides.
wait dialog 101
type dialog 101 control 202 "Milk"
key Enter
expect text dialog 101 control 214 "5 items"
close frame 100
answer "Quit" No
expect exit 0
