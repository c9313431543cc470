# The search within an open record: "+" and "-" step through the
# occurrences in the Edit and View windows, with and without "Case
# Sensitive"; the prompt refuses a string of 2 characters; Cl~r asks again;
# F2 to F4 do what the buttons do.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"

wait dialog 256
select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1001
wait dialog 3
context-menu dialog 3 control 502
popup item 458
key dialog 3 control 502 Delete
# An empty record is not searched.
click dialog 3 control 509
expect no messagebox
expect focus dialog 3 control 502
type dialog 3 control 502 "Harbour one\nthe harbour two\nHARBOUR three"
click dialog 3 control 516

# "+" asks for the string; 2 characters are refused and the prompt stays.
click dialog 3 control 509
wait dialog 210
expect title frame 210 "Search Current Record"
expect unchecked dialog 210 control 214
type "ha"
click dialog 210 control 212
expect messagebox "Attention!" "Search string must be at least 3 characters long ..."
answer "Attention!" OK
expect visible dialog 210
type "rbour"
expect text dialog 210 control 211 "harbour"
mark
click dialog 210 control 212
wait gone dialog 210
expect focus dialog 3 control 502
expect selection dialog 3 control 502 0 7
expect beeps 3600/50
expect text dialog 3 control 630 "Line : 1"
# Then each occurrence in turn, in any letter case, and a fourth "+"
# finds nothing more: the selection collapses, the string stays.
click dialog 3 control 509
expect selection dialog 3 control 502 16 23
expect text dialog 3 control 630 "Line : 2"
key dialog 3 control 502 F2
expect selection dialog 3 control 502 28 35
expect text dialog 3 control 630 "Line : 3"
mark
click dialog 3 control 509
expect selection dialog 3 control 502 35 35
expect beeps 2200/30 1200/70 800/40
expect no messagebox
# "-" goes back: the occurrence before the cursor, then the ones before
# each selected one, and nothing before the first.
click dialog 3 control 518
expect selection dialog 3 control 502 28 35
key dialog 3 control 502 F3
expect selection dialog 3 control 502 16 23
click dialog 3 control 518
expect selection dialog 3 control 502 0 7
mark
click dialog 3 control 518
expect selection dialog 3 control 502 7 7
expect beeps 2200/30 1200/70 800/40

# Cl~r forgets the string: four rising beeps, and "+" asks again, showing
# the string as typed.
mark
click dialog 3 control 510
expect beeps 1000/50 1500/70 2200/90 3100/130
click dialog 3 control 516
key dialog 3 control 502 F2
wait dialog 210
expect text dialog 210 control 211 "harbour"
# "Case Sensitive": only the small letters match.
check dialog 210 control 214 on
click dialog 210 control 212
wait gone dialog 210
expect selection dialog 3 control 502 16 23
mark
click dialog 3 control 509
expect beeps 2200/30 1200/70 800/40
# A letter after the third that differs in case does not match either.
key dialog 3 control 502 F4
click dialog 3 control 516
click dialog 3 control 509
wait dialog 210
expect unchecked dialog 210 control 214
type "harBour"
check dialog 210 control 214 on
mark
click dialog 210 control 212
wait gone dialog 210
expect selection dialog 3 control 502 0 0
expect beeps 2200/30 1200/70 800/40
# Without it, a string in capitals finds the small letters.
key dialog 3 control 502 F4
click dialog 3 control 516
key dialog 3 control 502 F2
wait dialog 210
type "HARBOUR TH"
click dialog 210 control 212
wait gone dialog 210
expect selection dialog 3 control 502 28 38
# The prompt cancelled searches nothing, and the next "+" asks again.
key dialog 3 control 502 F4
click dialog 3 control 509
wait dialog 210
click dialog 210 control 213
wait gone dialog 210
expect selection dialog 3 control 502 38 38
click dialog 3 control 509
wait dialog 210
key dialog 210 control 211 Escape
wait gone dialog 210
click dialog 3 control 503
wait gone dialog 3
expect file "A.QNB" at 104126 text "Harbour one\r\nthe harbour two\r\nHARBOUR three\0"

# The View window: the same buttons and keys; F2 while the prompt is open
# does nothing.
select dialog 256 control 1000 item "Garden plan"
click dialog 256 control 1002
wait dialog 440
key dialog 440 control 442 F2
wait dialog 210
expect text dialog 210 control 211 "HARBOUR TH"
# A second prompt would stay after the first is gone.
key dialog 210 control 211 F2
type "the"
click dialog 210 control 212
wait gone dialog 210
expect selection dialog 440 control 442 12 15
mark
click dialog 440 control 445
expect selection dialog 440 control 442 15 15
expect beeps 2200/30 1200/70 800/40
click dialog 440 control 438
expect selection dialog 440 control 442 12 15
key dialog 440 control 442 F3
expect selection dialog 440 control 442 15 15
mark
key dialog 440 control 442 F4
expect beeps 1000/50 1500/70 2200/90 3100/130
click dialog 440 control 445
wait dialog 210
click dialog 210 control 213
wait gone dialog 210
click dialog 440 control 443
wait gone dialog 440
click dialog 256 control 1006
expect exit 0
