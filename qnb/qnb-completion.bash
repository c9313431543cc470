# bash completion for qnb: commands, their options, module files, and the
# record names of the module already on the line.

_qnb_modules() {
  local IFS=$'\n'
  COMPREPLY+=($(compgen -f -- "$1"))
}

_qnb_record_names() {
  local module=$1 cur=$2 name
  cur=${cur#[\"\']}
  [[ -f $module ]] || return
  local IFS=$'\n'
  for name in $(qnb list -- "$module" 2>/dev/null); do
    [[ ${name,,} == "${cur,,}"* ]] && COMPREPLY+=("$name")
  done
}

# The records of the module with kept versions, also deleted ones.
_qnb_kept_names() {
  local module=$1 cur=$2 name
  cur=${cur#[\"\']}
  [[ -f $module ]] || return
  local IFS=$'\n'
  for name in $(qnb history --json -- "$module" 2>/dev/null | grep -o '"record":"[^"\\]*"' | sort -u); do
    name=${name#\"record\":\"}
    name=${name%\"}
    [[ ${name,,} == "${cur,,}"* ]] && COMPREPLY+=("$name")
  done
}

_qnb() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD-1]}
  local commands="list show add new export import search check repair convert merge diff history restore"
  local encodings="utf-8 cp850 cp1252 iso-8859-15"
  COMPREPLY=()

  if ((COMP_CWORD == 1)); then
    COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
    return
  fi

  local command=${COMP_WORDS[1]} options
  case $command in
    list) options="--slots --json --raw --encoding --help" ;;
    show) options="--lf --crlf --raw --encoding --help" ;;
    add) options="--from --encoding --crlf --help" ;;
    new) options="--size --help" ;;
    search) options="-i --names --raw --encoding --help" ;;
    import) options="--name --from --encoding --help" ;;
    export | check) options="--encoding --help" ;;
    convert) options="--to --force --encoding --help" ;;
    history) options="--json --deleted --raw --encoding --keep --limit --help" ;;
    restore) options="--version --as --deleted --encoding --help" ;;
    repair) options="--help" ;;
    merge) options="--leave-out --encoding --other-encoding --help" ;;
    diff) options="--encoding --other-encoding --help" ;;
    *) return ;;
  esac

  if [[ $prev == --size ]]; then
    COMPREPLY=($(compgen -W "$(seq 1 30)" -- "$cur"))
    return
  fi
  if [[ $prev == --name || $prev == --keep || $prev == --limit || $prev == --version || $prev == --as ]]; then
    return
  fi
  if [[ $prev == --encoding || $prev == --other-encoding || $prev == --to ]]; then
    COMPREPLY=($(compgen -W "$encodings" -- "$cur"))
    return
  fi
  if [[ $prev == --from ]]; then
    COMPREPLY=($(compgen -W "${encodings#utf-8 }" -- "$cur"))
    return
  fi
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi

  # The words after the command that are not options: MODULE first.
  local -a words=()
  local i
  for ((i = 2; i < COMP_CWORD; i++)); do
    [[ ${COMP_WORDS[i]} == -* ]] && continue
    case ${COMP_WORDS[i-1]} in
      --size | --name | --encoding | --other-encoding | --to | --from | --keep | --limit | --version | --as) continue ;;
    esac
    words+=("${COMP_WORDS[i]}")
  done

  # Then NAME for show (a record of that module), NAME and FILE for add,
  # FILE for export, OUT for repair and convert, FILEs for import, OTHER
  # and OUT for merge, OTHER for diff; NAME for history and restore (a
  # record with kept versions); check takes modules only, search its NEEDLE
  # first.
  case $command:${#words[@]} in
    show:1) _qnb_record_names "${words[0]}" "$cur" ;;
    history:1 | restore:1) _qnb_kept_names "${words[0]}" "$cur" ;;
    add:1 | search:0) ;;
    *:0 | add:2 | export:1 | repair:1 | convert:1 | merge:1 | merge:2 | diff:1 | import:* | check:* | search:*)
      _qnb_modules "$cur" ;;
  esac
}

complete -o filenames -o bashdefault -F _qnb qnb
