# SPDX-License-Identifier: MIT
# bash completion for numerello-convert: the options anywhere, the base names in the first and
# second positional places.

_numerello_convert() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local positional=0 batch=0 ended=0 i word
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ $ended == 0 && $word == -- ]]; then
            ended=1
        elif [[ $ended == 0 && $word == --batch ]]; then
            batch=1
        elif [[ $ended == 1 || $word != -?* || $positional == 2 ]]; then
            positional=$((positional + 1))
        fi
    done
    local options="--explain --json"
    [[ $positional == 0 ]] && options+=" --batch --help --version"
    case $positional in
    0)
        if [[ $batch == 1 ]]; then
            COMPREPLY=($(compgen -W "--explain --json" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "dec hex bin oct none $options" -- "$cur"))
        fi
        ;;
    1)
        COMPREPLY=($(compgen -W "bin hex oct dec none $options" -- "$cur"))
        ;;
    2)
        COMPREPLY=($(compgen -W "-- $options" -- "$cur"))
        ;;
    *)
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        ;;
    esac
}
complete -F _numerello_convert numerello-convert
