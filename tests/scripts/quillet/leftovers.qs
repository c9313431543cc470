# Temporary files of whole-file writes left by a killed run are removed at
# the next start: only those of the exact pattern whose writer is gone
# (pid 99999999 cannot be a process; pid 1 always is).
copy "$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "$RUN/A.QNB"
file "QUILLET.DAT.tmp-99999999-0" text "left by a kill"
file "QUILLET.INI.tmp-99999999-3-5d2f1a" text "left by a kill"
file "QUILLET.DAT.user.tmp-99999999-1" text "left by a kill"
file "QUILLET.DAT.tmp-1-0" text "a live writer's"
file "QUILLET.DAT.tmp-notes" text "not ours"
file "A.QNB.tmp-99999999-0" text "not of a file of the folder's own"

wait dialog 256
expect file "QUILLET.DAT.tmp-99999999-0" missing
expect file "QUILLET.INI.tmp-99999999-3-5d2f1a" missing
expect file "QUILLET.DAT.user.tmp-99999999-1" missing
expect file "QUILLET.DAT.tmp-1-0" exists
expect file "QUILLET.DAT.tmp-notes" exists
expect file "A.QNB.tmp-99999999-0" exists
click dialog 256 control 1006
expect exit 0
