expect failure "the script ended, but the program still runs (it waits for input)"
# The script stops while the program waits for the person.
wait dialog 101
expect title frame 100 "Shopping List"
