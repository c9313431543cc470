# The demo of the README's run command, played headless: what a person
# would see of Quillet on the two sample modules.
wait dialog 256
show dialog 256
# A record is chosen; the status line names the module, its records and
# their size.
select dialog 256 control 1000 item 2
expect selected dialog 256 control 1000 2
show dialog 256
# The next module of the list, and back.
click dialog 256 control 1008
show dialog 256
click dialog 256 control 1007
# The settings menu: word wrap on.
menu frame 256 item 98
expect title frame 256 "Quillet ver. 3.2  word wrap ON"
menu frame 256 item 98
# The module list.
menu frame 256 item 229
wait dialog 230
show dialog 230
click dialog 230 control 232
wait gone dialog 230
# The About box.
menu frame 256 item 101
wait dialog 101
show dialog 101
key Enter
wait gone dialog 101
click dialog 256 control 1006
expect exit 0
