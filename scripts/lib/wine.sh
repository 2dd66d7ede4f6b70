# The project's Wine setup: its own prefix in a cache outside the clone, created on first use
# (15 to 25 s), and the environment every Wine run gets.

use_wine_prefix() {
    export WINEPREFIX="${TAPWRIGHT_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/tapwright/wine}"
    export WINEDEBUG=-all
    # No Mono, Gecko or crash-debugger dialogs.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe="
    [[ -f "$WINEPREFIX/system.reg" ]] && return 0
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
            echo "Creating the Wine prefix $WINEPREFIX" >&2
            wineboot --init >/dev/null 2>&1
            wineserver -w
        fi
    ) 9>"$WINEPREFIX.lock"
}
