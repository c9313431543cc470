# On 1024 x 768 every window comes back on the screen, no larger than it,
# its title bar in reach; one that fits stays where it was, but for what
# the screen cuts off.
env QUILLET_SCREEN 1024x768

wait dialog 256
expect position frame 256 464 78 560 690
select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1002
wait dialog 440
expect position frame 440 0 0 1024 768
click dialog 440 control 443
wait gone dialog 440
click dialog 256 control 1003
wait dialog 2
expect position frame 2 324 368 700 400
click dialog 2 control 404
wait gone dialog 2
click dialog 256 control 1006
expect exit 0
