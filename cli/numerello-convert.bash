# bash completion for numerello-convert: the options, then the base names in each position.

_numerello_convert() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local first=${COMP_WORDS[1]:-}
    case $COMP_CWORD in
    1)
        COMPREPLY=($(compgen -W "dec hex bin oct none --batch --help --version" -- "$cur"))
        ;;
    2)
        case $first in
        -*) COMPREPLY=() ;;
        *) COMPREPLY=($(compgen -W "bin hex oct dec none" -- "$cur")) ;;
        esac
        ;;
    3)
        [[ $first != -* ]] && COMPREPLY=($(compgen -W "--" -- "$cur"))
        ;;
    *)
        COMPREPLY=()
        ;;
    esac
}
complete -F _numerello_convert numerello-convert
