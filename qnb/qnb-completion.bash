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

_qnb() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD-1]}
  local commands="list show add new export import search check repair merge diff"
  COMPREPLY=()

  if ((COMP_CWORD == 1)); then
    COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
    return
  fi

  local command=${COMP_WORDS[1]} options
  case $command in
    list) options="--slots --json --help" ;;
    show) options="--lf --help" ;;
    add) options="--crlf --help" ;;
    new) options="--size --help" ;;
    search) options="-i --names --help" ;;
    import) options="--name --help" ;;
    export | check | repair) options="--help" ;;
    merge) options="--leave-out --encoding --other-encoding --help" ;;
    diff) options="--encoding --other-encoding --help" ;;
    *) return ;;
  esac

  if [[ $prev == --size ]]; then
    COMPREPLY=($(compgen -W "$(seq 1 30)" -- "$cur"))
    return
  fi
  if [[ $prev == --name ]]; then
    return
  fi
  if [[ $prev == --encoding || $prev == --other-encoding ]]; then
    COMPREPLY=($(compgen -W "utf-8 cp850 cp1252 iso-8859-15" -- "$cur"))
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
    [[ ${COMP_WORDS[i-1]} == --size || ${COMP_WORDS[i-1]} == --name ]] && continue
    [[ ${COMP_WORDS[i-1]} == --encoding || ${COMP_WORDS[i-1]} == --other-encoding ]] && continue
    words+=("${COMP_WORDS[i]}")
  done

  # Then NAME for show (a record of that module), NAME and FILE for add,
  # FILE for export, OUT for repair, FILEs for import, OTHER and OUT for
  # merge, OTHER for diff; check takes modules only, search its NEEDLE
  # first.
  case $command:${#words[@]} in
    show:1) _qnb_record_names "${words[0]}" "$cur" ;;
    add:1 | search:0) ;;
    *:0 | add:2 | export:1 | repair:1 | merge:1 | merge:2 | diff:1 | import:* | check:* | search:*)
      _qnb_modules "$cur" ;;
  esac
}

complete -o filenames -o bashdefault -F _qnb qnb
