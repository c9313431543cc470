# The next start asks for the extension and the modules again.
wait dialog 1250
expect text dialog 1250 control 1251 ".txt"
click dialog 1250 control 2
expect exit 0
