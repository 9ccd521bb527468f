# bash completion for numerello-convert: the options, then the base names in each position
# (after a leading --explain or --json).

_numerello_convert() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local first=1
    while [[ $first -lt $COMP_CWORD && ${COMP_WORDS[first]} == @(--explain|--json) ]]; do
        first=$((first + 1))
    done
    local position=$((COMP_CWORD - first + 1))
    local lead=${COMP_WORDS[first]:-}
    case $position in
    1)
        if [[ $first -gt 1 ]]; then
            COMPREPLY=($(compgen -W "dec hex bin oct none --batch" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "dec hex bin oct none --batch --explain --json --help --version" -- "$cur"))
        fi
        ;;
    2)
        [[ $lead != -* ]] && COMPREPLY=($(compgen -W "bin hex oct dec none" -- "$cur"))
        ;;
    3)
        [[ $lead != -* ]] && COMPREPLY=($(compgen -W "--" -- "$cur"))
        ;;
    *)
        COMPREPLY=()
        ;;
    esac
}
complete -F _numerello_convert numerello-convert
