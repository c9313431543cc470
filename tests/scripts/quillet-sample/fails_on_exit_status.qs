expect failure "expected exit status 3, found 0"
wait dialog 101
click dialog 101 control 213
expect exit 3
