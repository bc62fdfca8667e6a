# bash completion for kelm: commands, options, --set keys and their choices. All of them are read
# from the help kelm prints, so completion always offers what the installed kelm accepts.

_kelm_commands() {
  "$1" --help 2>/dev/null |
    awk '/Commands:$/ { on = 1; next } on && /^  [a-z]/ { print $1 } on && /^$/ { exit }'
}

# Every option name of a command's --help, short and long.
_kelm_options() {
  "$1" "$2" --help 2>/dev/null | awk '
    /^Options:$/ { on = 1; next }
    on && /^$/ { exit }
    on && /^  -/ { line = $0; sub(/^  /, "", line); sub(/  .*/, "", line)
                   n = split(line, names, ", "); for (i = 1; i <= n; ++i) print names[i] }'
}

# "key<TAB>what it takes" for every --set setting a command lists.
_kelm_settings() {
  "$1" "$2" --help 2>/dev/null | awk '
    /^Settings for --set/ { on = 1; next }
    on && /^  [a-zA-Z]+\.[a-zA-Z]+ / { key = $1; sub(/^  [^ ]+ +/, ""); print key "\t" $0; next }
    on { exit }'
}

_kelm() {
  local cur prev words cword
  _init_completion -n = || return
  local kelm=${words[0]} command="" i
  for ((i = 1; i < cword; i++)); do
    if [[ ${words[i]} != -* && ${words[i-1]} != --set && ${words[i-1]} != -o ]]; then
      command=${words[i]}
      break
    fi
  done
  if [[ -z $command ]]; then
    if [[ $cur == -* ]]; then
      COMPREPLY=($(compgen -W '--help --version' -- "$cur"))
    else
      COMPREPLY=($(compgen -W "$(_kelm_commands "$kelm") open" -- "$cur"))
      _filedir '@(kelm|json)'
    fi
    return
  fi
  case $prev in
    --set)
      local settings key expected
      settings=$(_kelm_settings "$kelm" "$command")
      if [[ $cur == *=* ]]; then
        key=${cur%%=*}
        expected=$(printf '%s\n' "$settings" | awk -F'\t' -v k="$key" '$1 == k { print $2 }')
        if [[ $expected == "one of: "* ]]; then
          local choices=${expected#one of: }
          COMPREPLY=($(compgen -P "$key=" -W "${choices//,/}" -- "${cur#*=}"))
        elif [[ $expected == *"file path"* || $key == *Path ]]; then
          cur=${cur#*=}
          _filedir
          COMPREPLY=("${COMPREPLY[@]/#/$key=}")
        fi
      else
        COMPREPLY=($(compgen -S = -W "$(printf '%s\n' "$settings" | cut -f1)" -- "$cur"))
        compopt -o nospace
      fi
      return
      ;;
    -o | --output | --pdf)
      _filedir
      return
      ;;
    --printer)
      COMPREPLY=($(compgen -W "$(lpstat -e 2>/dev/null)" -- "$cur"))
      return
      ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$(_kelm_options "$kelm" "$command") --help" -- "$cur"))
  else
    _filedir '@(kelm|json)'
  fi
} && complete -F _kelm kelm
