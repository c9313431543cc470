# Deleted records: a deleted record viewed and brought back under its
# name (and no longer listed), one whose name a new record took brought
# back under another after the name rules, and a record moved to another
# module listed as moved away.
env TZ "UTC"
env LC_ALL "C"
clock 2024-03-06 09:00:00
copy "$FIXTURES/HIST.QNB" "H.QNB"
copy "$FIXTURES/HIST.QNB-history" "H.QNB-history"
copy "$FIXTURES/C.QNB" "C.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/H.QNB" "$RUN/C.QNB"

wait dialog 256
context-menu dialog 256 control 1000
popup item 668
wait dialog 762
expect title frame 762 "Deleted records of H.QNB"
expect items dialog 762 control 766 "Old plan    deleted 03/05/2024 14:32:00    20 bytes    Plan from last year."
expect selected dialog 762 control 766 0
key dialog 762 control 766 F1
wait frame 32528
expect selected frame 32528 control 1 "Deleted records"
close frame 32528
wait gone frame 32528
click dialog 762 control 768
wait dialog 761
expect text dialog 761 control 765 "'Old plan',  20 bytes,  kept 03/05/2024 14:32:00 when it was deleted"
expect text dialog 761 control 770 "Plan from last year."
click dialog 761 control 769
wait gone dialog 762
expect items dialog 256 control 1000 "Old plan" "Recipes" "Shopping list"
expect selected dialog 256 control 1000 "Old plan"
expect text dialog 256 control 1009 "H.QNB    3    4k Records"
expect file "H.QNB" at 92 text "Old plan\0"
expect file "H.QNB" at 52126 text "Plan from last year.\0"

# Back in the module, it is no longer among the deleted records.
context-menu dialog 256 control 1000
popup item 668
wait dialog 762
expect count dialog 762 control 766 0
expect text dialog 762 control 765 "No record deleted from this data file is kept."
expect disabled dialog 762 control 769
click dialog 762 control 2
wait gone dialog 762

# Recipes deleted, and a new record of that name added.
select dialog 256 control 1000 item "Recipes"
click dialog 256 control 1005
answer "Are You Sure ..." Yes
click dialog 256 control 1003
wait dialog 2
type dialog 2 control 102 "recipes"
type dialog 2 control 402 "New ones."
click dialog 2 control 403
wait gone dialog 2
mark
context-menu dialog 256 control 1000
popup item 668
wait dialog 762
expect items dialog 762 control 766 "Recipes    deleted 03/06/2024 09:00:00    17 bytes    Pancakes: 2 eggs."
click dialog 762 control 769
# The name is taken: another is asked for, by the name rules.
wait dialog 9
expect beeps 1200/50
type dialog 9 control 665 "ab"
click dialog 9 control 1
expect messagebox "Error ..." "You must enter a Record Name at least 3 characters long to add a Record"
answer "Error ..." OK
key dialog 9 control 665 Home Shift+End Delete
type dialog 9 control 665 "RECIPES"
click dialog 9 control 1
wait dialog 9
expect beeps 1200/50 1200/50
click dialog 9 control 2
wait gone dialog 9
expect visible dialog 762
expect count dialog 256 control 1000 3
click dialog 762 control 769
wait dialog 9
type dialog 9 control 665 "Recipes (old)"
click dialog 9 control 1
wait gone dialog 762
expect items dialog 256 control 1000 "Old plan" "recipes" "Recipes (old)" "Shopping list"
expect selected dialog 256 control 1000 "Recipes (old)"
expect file "H.QNB" at 136 text "Recipes (old)\0"

# A record moved to another module is listed as moved away.
select dialog 256 control 1000 item "Old plan"
context-menu dialog 256 control 1000
popup item 662
wait dialog 8
select dialog 8 control 664 item "$RUN/C.QNB"
click dialog 8 control 1
wait gone dialog 8
context-menu dialog 256 control 1000
popup item 668
wait dialog 762
expect items dialog 762 control 766 "Old plan    moved away 03/06/2024 09:00:00    20 bytes    Plan from last year."
click dialog 762 control 2
wait gone dialog 762
click dialog 256 control 1006
expect exit 0
