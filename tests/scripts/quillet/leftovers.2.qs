# The next start after exports: what a run killed while it wrote an
# export left in the program's folder and in the last export folder is
# removed, whatever the file's name; a live writer's and other files stay.
file "exports/FOUND.DOC.tmp-99999999-0" text "left by a kill"
file "exports/Notes 2.txt.tmp-99999999-12-3fa9c1" text "left by a kill"
file "exports/FOUND.DOC.tmp-1-0" text "a live writer's"
file "exports/FOUND.DOC.tmp-x" text "not ours"
file "TEMP.DOC.tmp-99999999-4" text "left by a kill"

wait dialog 256
expect file "exports/FOUND.DOC.tmp-99999999-0" missing
expect file "exports/Notes 2.txt.tmp-99999999-12-3fa9c1" missing
expect file "TEMP.DOC.tmp-99999999-4" missing
expect file "exports/FOUND.DOC.tmp-1-0" exists
expect file "exports/FOUND.DOC.tmp-x" exists
expect file "exports/FOUND.DOC" exists
click dialog 256 control 1006
expect exit 0
