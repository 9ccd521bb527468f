# SPDX-License-Identifier: MIT
# bash completion for numerello-convert: the options anywhere, the base names in the FROM and TO
# places (FROM alone with --all, none with --batch).

_numerello_convert() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local positional=0 batch=0 all=0 ended=0 i word
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ $ended == 0 && $word == -- ]]; then
            ended=1
        elif [[ $ended == 0 && $word == --b* && --batch == "$word"* ]]; then
            batch=1
        elif [[ $ended == 0 && $word == --a* && --all == "$word"* ]]; then
            all=1
        elif [[ $ended == 1 || $word != -?* || $positional == $((2 - all)) ]]; then
            positional=$((positional + 1))
        fi
    done
    local options="--explain --json"
    [[ $positional == 0 && $batch == 0 && $all == 0 ]] && options+=" --all --batch --help --version"
    if [[ $batch == 1 ]]; then
        COMPREPLY=($(compgen -W "--explain --json" -- "$cur"))
    elif [[ $positional == 0 ]]; then
        COMPREPLY=($(compgen -W "dec hex bin oct none $options" -- "$cur"))
    elif [[ $positional == 1 && $all == 0 ]]; then
        COMPREPLY=($(compgen -W "bin hex oct dec none all $options" -- "$cur"))
    elif [[ $positional == $((2 - all)) ]]; then
        COMPREPLY=($(compgen -W "-- $options" -- "$cur"))
    else
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    fi
}
complete -F _numerello_convert numerello-convert
