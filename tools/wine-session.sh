# Sourced by the test and demo commands: a Wine session of one build folder.
#   wine_session_start BUILD_DIR [--real-display]
# creates the build's own prefix once (Windows 10, fonts, no Mono/Gecko prompts), starts Xvfb (unless
# a real display is asked for), keeps one wineserver alive for the whole session and stops all of it
# when the calling shell exits, also after a failure or an interrupt.

wine_session_stop() {
    if [ -n "${WINEPREFIX:-}" ]; then
        wineserver -k >/dev/null 2>&1 || true
    fi
    if [ -n "${PAVEX_XVFB_PID:-}" ]; then
        kill "$PAVEX_XVFB_PID" >/dev/null 2>&1 || true
        wait "$PAVEX_XVFB_PID" 2>/dev/null || true
        PAVEX_XVFB_PID=""
    fi
    [ -n "${PAVEX_WINE_DIR:-}" ] && rm -f "$PAVEX_WINE_DIR/display"
}

_wine_session_free_display() {
    local n
    for n in $(seq 91 140); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            echo "$n"
            return 0
        fi
    done
    return 1
}

# Debian's Wine does not find its own fonts (Tahoma, Marlett for the caption buttons); copy them, and
# fonts for Korean and Chinese, where Windows programs look. Cheap, so every session makes sure.
_wine_session_install_fonts() {
    local fonts="$WINEPREFIX/drive_c/windows/Fonts"
    mkdir -p "$fonts"
    cp -n /usr/share/wine/fonts/*.ttf /usr/share/fonts/truetype/nanum/NanumGothic.ttf \
          /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$fonts/" 2>/dev/null || true
}

_wine_session_create_prefix() {
    local marker="$WINEPREFIX/.pavex-ready"
    [ -f "$marker" ] && return 0
    echo "Creating the Wine prefix $WINEPREFIX (once per build folder)..."
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    WINEARCH=win64 wineboot -i >/dev/null 2>&1 </dev/null
    wine winecfg /v win10 >/dev/null 2>&1 </dev/null
    wine regedit /S "$(winepath -w "$PAVEX_TOOLS_DIR/wine-prefix.reg" 2>/dev/null)" >/dev/null 2>&1 </dev/null
    wineserver -w
    touch "$marker"
}

wine_session_start() {
    local build_dir real_display=0
    build_dir="$(cd "$1" && pwd)"
    [ "${2:-}" = "--real-display" ] && real_display=1
    PAVEX_TOOLS_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
    PAVEX_WINE_DIR="$build_dir/wine"
    mkdir -p "$PAVEX_WINE_DIR"
    export WINEPREFIX="$PAVEX_WINE_DIR/prefix"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    trap wine_session_stop EXIT
    trap 'wine_session_stop; exit 130' INT TERM

    if [ "$real_display" -eq 0 ] || [ -z "${DISPLAY:-}" ]; then
        local n
        n="$(_wine_session_free_display)" || { echo "no free X display" >&2; return 1; }
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        PAVEX_XVFB_PID=$!
        export DISPLAY=":$n"
        local i
        for i in $(seq 1 100); do
            [ -e "/tmp/.X11-unix/X$n" ] && break
            sleep 0.1
        done
    fi
    echo "$DISPLAY" >"$PAVEX_WINE_DIR/display"

    wineserver -k >/dev/null 2>&1 || true
    _wine_session_create_prefix
    _wine_session_install_fonts
    # One persistent wineserver for the whole session; it keeps stderr open, so it gets none.
    wineserver -p >/dev/null 2>&1 </dev/null
    # The first program starts Wine's services, which inherit its output: never a pipe.
    wine cmd /c exit </dev/null >/dev/null 2>&1
}
