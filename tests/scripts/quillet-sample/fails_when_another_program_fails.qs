expect failure "\"sh\" did not succeed: it ended with exit status 3"
wait dialog 101
run "sh" "-c" "exit 3"
