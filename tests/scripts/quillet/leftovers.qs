# Temporary files of whole-file writes left by a killed run are removed at
# the next start: only those of the exact pattern whose writer is gone
# (pid 99999999 cannot be a process; pid 1 always is), of any file of the
# program's folder. The run then saves all records into another folder,
# which the next start (leftovers.2.qs) looks into too.
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"
file "QUILLET.DAT.tmp-99999999-0" text "left by a kill"
file "QUILLET.INI.tmp-99999999-3-5d2f1a" text "left by a kill"
file "QUILLET.DAT.user.tmp-99999999-1" text "left by a kill"
file "A.QNB.tmp-99999999-0" text "left by a kill"
file "QUILLET.DAT.tmp-1-0" text "a live writer's"
file "QUILLET.DAT.tmp-notes" text "not ours"
file "QUILLET.DAT.tmp-99999999-0.bak" text "not ours"
mkdir "exports"

wait dialog 256
expect file "QUILLET.DAT.tmp-99999999-0" missing
expect file "QUILLET.INI.tmp-99999999-3-5d2f1a" missing
expect file "QUILLET.DAT.user.tmp-99999999-1" missing
expect file "A.QNB.tmp-99999999-0" missing
expect file "QUILLET.DAT.tmp-1-0" exists
expect file "QUILLET.DAT.tmp-notes" exists
expect file "QUILLET.DAT.tmp-99999999-0.bak" exists
context-menu dialog 256 control 1000
popup item 667
wait dialog 370
type dialog 370 control 371 "$RUN/exports/FOUND.DOC"
click dialog 370 control 1
wait gone dialog 370
expect beeps contains 2400/100
click dialog 256 control 1006
expect exit 0
expect profile "QUILLET.INI" "QLT21" "EXPORTDIR" text "$RUN/exports"
