#!/usr/bin/env bash
# The bash completion of qnb, played word by word:
#   completion_test.sh COMPLETION-SCRIPT QNB-FOLDER FIXTURES
set -u
source "$1"
PATH=$2:$PATH
work=$(mktemp -d "${TMPDIR:-/tmp}/qnb-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$3"/A.QNB "$3"/B.QNB "$work"/
cd "$work" || exit 1

failed=0
expect() {
  local want=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _qnb
  local got
  got=$(printf '%s|' "${COMPREPLY[@]}")
  if [[ $got != "$want" ]]; then
    echo "FAILED: ${COMP_WORDS[*]}: expected '$want', got '$got'"
    failed=1
  fi
}

expect "list|show|add|new|export|import|search|check|repair|convert|merge|diff|history|restore|--help|--version|" qnb ""
expect "check|" qnb ch
expect "--slots|--json|--raw|--encoding|--help|" qnb list --
expect "A.QNB|" qnb list A
expect "Book: Dune|Garden plan|Meeting notes|Shopping list|" qnb show A.QNB ""
expect "Shopping list|" qnb show --lf A.QNB sh
expect "Garden plan|" qnb show A.QNB '"gar'
expect "|" qnb add A.QNB ""
expect "B.QNB|" qnb add A.QNB "New name" B
expect "3|30|" qnb new X.QNB --size 3
expect "A.QNB|B.QNB|" qnb check A.QNB ""
expect "-i|--names|--raw|--encoding|--help|" qnb search -
expect "cp850|cp1252|" qnb show --encoding cp
expect "utf-8|" qnb convert A.QNB OUT.QNB --to u
expect "cp850|cp1252|iso-8859-15|" qnb import --from ""
expect "B.QNB|" qnb convert --to utf-8 B
expect "Book: Dune|" qnb show --encoding cp850 A.QNB B
expect "--name|--from|--encoding|--help|" qnb import --
expect "|" qnb import --name ""
expect "A.QNB|B.QNB|" qnb import --name Letter A.QNB ""
expect "B.QNB|" qnb import A.QNB A.QNB B
expect "|" qnb search ""
expect "A.QNB|" qnb search -i word A
expect "A.QNB|B.QNB|" qnb merge A.QNB ""
expect "B.QNB|" qnb merge --leave-out A.QNB A.QNB B
expect "|" qnb merge A.QNB B.QNB C.QNB ""
expect "cp850|cp1252|" qnb diff --other-encoding cp
expect "B.QNB|" qnb diff --other-encoding utf-8 A.QNB B
expect "--json|--deleted|--raw|--encoding|--keep|--limit|--help|" qnb history -
expect "--version|--as|--deleted|--encoding|--help|" qnb restore -
expect "A.QNB|" qnb history --json A
expect "|" qnb history --keep ""
expect "|" qnb restore --as ""
# The records with kept versions, a deleted one too; none without a history.
expect "|" qnb history A.QNB ""
mkdir h && cp "$3"/HIST.QNB "$3"/HIST.QNB-history h/
expect "Old plan|Shopping list|" qnb restore h/HIST.QNB ""
expect "Old plan|" qnb history --json h/HIST.QNB o
expect "|" qnb restore h/HIST.QNB Old ""
expect "|" qnb frobnicate ""
exit $failed
