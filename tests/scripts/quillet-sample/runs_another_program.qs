# Another program runs in the run directory while the program waits; what
# it writes is there for the steps that follow.
wait dialog 101
run "sh" "-c" "printf 'made by another program' > made.txt"
expect file "made.txt" text "made by another program"
click dialog 101 control 213
expect exit 0
