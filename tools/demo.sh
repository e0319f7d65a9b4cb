#!/usr/bin/env bash
# The demo command: installs what is missing, builds, and plays the typical run of the shipped
# PavexSetup.exe under Wine. The disc layout of examples/ (the program beside
# Setup\Pavex4DiscScript.tvxdat) is copied into the prefix, a local HTTP server serves the package, and
# the program runs the disc script: a background download, a product check, an elevated section in a
# second process that takes the download over and installs the package (the package schedules a reboot,
# so Windows Installer answers "restart required": 3010), the restart arranged and the user asked.
# Headless, the UI driver answers No to the restart question and the default button everywhere else, and
# prints every box; then the demo plays the next logon (it runs the RunOnce command line, as Windows
# would) and the resumed run finishes the script.
# The program is the shipped one, with no seam: a restart it asks for would be real, and under Wine it
# ends the processes of the session. So every run is watched by the UI driver, which refuses a restart
# (it answers "end the session?" with No) and says so; and the headless demo runs in English, so that the
# driver recognises the restart question by its text.
#   tools/demo.sh           headless (Xvfb), boxes answered and printed
#   tools/demo.sh --show    on your display ($DISPLAY): the real windows, answered by you
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PAVEX_BUILD_DIR:-$root/build}"
show=0
[ "${1:-}" = "--show" ] && show=1
build_log="$(mktemp)"
if ! "$root/tools/build.sh" "$build" >"$build_log" 2>&1; then
    cat "$build_log"
    exit 1
fi
rm -f "$build_log"
if [ "$show" -eq 0 ]; then
    export LC_ALL=C.UTF-8
    unset LANGUAGE
fi

# shellcheck source=tools/wine-session.sh
source "$root/tools/wine-session.sh"
if [ "$show" -eq 1 ]; then
    wine_session_start "$build" --real-display
else
    wine_session_start "$build"
fi

# The package the script installs (the tests' per-user package that schedules a reboot), and the server
# that hands it out.
product_code='{7A3E52B1-6C0D-4E8F-9A21-5B7C00000701}'
http_state="$build/demo-http"
rm -rf "$http_state"
mkdir -p "$http_state/root"
cp "$build/tests/e2e/packages/seven-reboot.msi" "$http_state/root/Solmar.msi"
python3 "$root/tests/support/http_server.py" start "$http_state" >/dev/null
server="http://127.0.0.1:$(cat "$http_state/port")/"
cleanup() {
    wine msiexec /x "$product_code" /qn /norestart </dev/null >/dev/null 2>&1 || true
    python3 "$root/tests/support/http_server.py" stop "$http_state" >/dev/null 2>&1 || true
    wine_session_stop
}
trap cleanup EXIT

demo="$WINEPREFIX/drive_c/pavex-demo"
localappdata="$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null </dev/null | tr -d '\r')"
setupdir="$(winepath -u "$localappdata\\Solmar\\Install" 2>/dev/null)"
rm -rf "$demo" "$setupdir"
mkdir -p "$demo"
cp -r "$root/examples/." "$demo/"
cp "$build/src/PavexSetup.exe" "$demo/"
# The disc script names the server as @SERVER@.
script="$demo/Setup/Pavex4DiscScript.tvxdat"
iconv -f utf-16 -t utf-8 "$script" | sed -e "s|@SERVER@|$server|g" | iconv -f utf-8 -t utf-16 >"$script.new"
mv "$script.new" "$script"

# A fresh user: the log file beside the demo, no language choice yet, no pending resume.
wine msiexec /x "$product_code" /qn /norestart </dev/null >/dev/null 2>&1 || true
wine reg delete 'HKCU\Software\Pavex4' /f >/dev/null 2>&1 </dev/null || true
wine reg delete 'HKCU\Software\Solmar' /f >/dev/null 2>&1 </dev/null || true
wine reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\RunOnce' /v PavexSetup /f >/dev/null 2>&1 </dev/null || true
wine reg add 'HKCU\Software\Pavex4\Logging\PavexSetup.exe' /v LogFilePath /t REG_SZ \
    /d 'C:\pavex-demo\PavexSetup.log' /f >/dev/null 2>&1 </dev/null

explain() {
    case "$1" in
        0) echo "   (0 = success)" ;; 1) echo "   (1 = retry)" ;; 2) echo "   (2 = fail)" ;;
        3) echo "   (3 = reboot)" ;; 4) echo "   (4 = reboot now)" ;; *) echo "   (not an exit code of the program)" ;;
    esac
}
# run_program NAME PROGRAM [ARGUMENTS...]: under the UI driver, which refuses a restart of Windows. Headless
# it answers the boxes; with --show it leaves every box to you (an empty --leave text matches any box).
run_program() {
    local name="$1" status=0
    shift
    if [ "$show" -eq 1 ]; then
        wine "$build/tools/uidriver/uidriver.exe" --timeout=3600 '--leave=' -- "$@" \
            </dev/null >"$demo/$name.out" 2>&1 || status=$?
    else
        wine "$build/tools/uidriver/uidriver.exe" --timeout=180 '--press=Restart now?:no' \
            '--leave=Please wait while Setup downloads files' -- "$@" \
            </dev/null >"$demo/$name.out" 2>&1 || status=$?
    fi
    tr -d '\r' <"$demo/$name.out"
    explain "$status"
}
print_script() {
    if [ -f "$1" ]; then
        iconv -f utf-16 -t utf-8 "$1" | tr -d '\r'
    else
        echo "(none)"
    fi
}

echo "== Package served at ${server}Solmar.msi"
echo "== Running C:\\pavex-demo\\PavexSetup.exe (disc layout from examples/)"
run_program first 'C:\pavex-demo\PavexSetup.exe'

echo
echo "== Journal of the first instance (setup directory)"
print_script "$setupdir/Pavex4DiscScript.tvxdat"
echo
echo "== Journal of the elevated copy"
print_script "$setupdir/Pavex4DiscScriptSpawned1.tvxdat"
echo
greeting="$(wine reg query 'HKCU\Software\PavexTests\PavexTestSeven' /v Greeting 2>/dev/null </dev/null |
    tr -d '\r' | sed -n 's/^ *Greeting *REG_SZ *//p' || true)"
if [ -n "$greeting" ]; then
    echo "== Product installed: yes (its Greeting value: $greeting)"
else
    echo "== Product installed: no"
fi
resume="$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\RunOnce' /v PavexSetup 2>/dev/null </dev/null |
    tr -d '\r' | sed -n 's/^ *PavexSetup *REG_SZ *//p' || true)"
echo "== RunOnce value PavexSetup: ${resume:-(none)}"

if [ -n "$resume" ]; then
    echo
    echo "== The next logon: Windows removes the RunOnce value and runs its command line"
    wine reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\RunOnce' /v PavexSetup /f >/dev/null 2>&1 </dev/null || true
    eval "set -- $resume"
    run_program resumed "$@"
    echo
    echo "== Journal after the resumed run"
    print_script "$setupdir/Pavex4DiscScript.tvxdat"
fi

echo
echo "== Log file C:\\pavex-demo\\PavexSetup.log (both runs)"
# The library keeps the configured path in lower case; Windows file names ignore case, Linux ones not.
log="$(find "$demo" -maxdepth 1 -iname PavexSetup.log | head -n 1)"
if [ -n "$log" ]; then
    tr -d '\r' <"$log"
else
    echo "(no log file)"
fi
