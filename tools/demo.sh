#!/usr/bin/env bash
# The demo command: installs what is missing, builds, and runs PavexSetup.exe under Wine on the demo
# disc layout of examples/ (the program beside Setup\Pavex4DiscScript.tvxdat). Headless by default:
# every box the program shows is answered with its default button by the UI driver and printed.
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

# shellcheck source=tools/wine-session.sh
source "$root/tools/wine-session.sh"
if [ "$show" -eq 1 ]; then
    wine_session_start "$build" --real-display
else
    wine_session_start "$build"
fi

demo="$WINEPREFIX/drive_c/pavex-demo"
localappdata="$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null </dev/null | tr -d '\r')"
setupdir="$(winepath -u "$localappdata\\Solmar\\Install" 2>/dev/null)"
rm -rf "$demo" "$setupdir"
mkdir -p "$demo"
cp -r "$root/examples/." "$demo/"
cp "$build/src/PavexSetup.exe" "$demo/"
# A fresh user: no logging configuration but the log file beside the demo, no language choice yet.
wine reg delete 'HKCU\Software\Pavex4' /f >/dev/null 2>&1 </dev/null || true
wine reg delete 'HKCU\Software\Solmar' /f >/dev/null 2>&1 </dev/null || true
wine reg add 'HKCU\Software\Pavex4\Logging\PavexSetup.exe' /v LogFilePath /t REG_SZ \
    /d 'C:\pavex-demo\PavexSetup.log' /f >/dev/null 2>&1 </dev/null

echo "== Running C:\\pavex-demo\\PavexSetup.exe (disc layout from examples/)"
status=0
if [ "$show" -eq 1 ]; then
    wine "$demo/PavexSetup.exe" </dev/null >/dev/null 2>&1 || status=$?
    echo "Exit code: $status"
else
    wine "$build/tools/uidriver/uidriver.exe" --timeout=120 -- 'C:\pavex-demo\PavexSetup.exe' \
        </dev/null >"$demo/uidriver.out" 2>&1 || status=$?
    tr -d '\r' <"$demo/uidriver.out"
fi
case "$status" in
    0) echo "   (0 = success)" ;; 1) echo "   (1 = retry)" ;; 2) echo "   (2 = fail)" ;;
    3) echo "   (3 = reboot)" ;; 4) echo "   (4 = reboot now)" ;; *) echo "   (not an exit code of the program)" ;;
esac

echo
echo "== Journal written back to the setup directory"
journal="$setupdir/Pavex4DiscScript.tvxdat"
if [ -f "$journal" ]; then
    iconv -f utf-16 -t utf-8 "$journal" | tr -d '\r'
else
    echo "(no journal: this build of the program does not run scripts yet)"
fi

echo
echo "== Log file C:\\pavex-demo\\PavexSetup.log"
# The library keeps the configured path in lower case; Windows file names ignore case, Linux ones not.
log="$(find "$demo" -maxdepth 1 -iname PavexSetup.log | head -n 1)"
if [ -n "$log" ]; then
    tr -d '\r' <"$log"
else
    echo "(no log file: this build of the program does not write a log yet)"
fi
