#!/usr/bin/env bash
# The pictures of docs/images/: the language dialog, a message box and the download progress dialog, as
# the real PavexSetup.exe draws them in the build's Wine session (Xvfb), in English and in Korean. The UI
# driver runs the program on a small script, saves a picture of every box before it answers it
# (uidriver --capture), and tools/bmp-to-png.py turns them into PNG files.
#   tools/screenshots.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PAVEX_BUILD_DIR:-$root/build}"
build_log="$(mktemp)"
if ! "$root/tools/build.sh" "$build" >"$build_log" 2>&1; then
    cat "$build_log"
    exit 1
fi
rm -f "$build_log"

# shellcheck source=tools/wine-session.sh
source "$root/tools/wine-session.sh"
wine_session_start "$build"

# The progress dialog needs a download that takes a while: the tests' server sends it slowly.
http_state="$build/screenshots-http"
rm -rf "$http_state"
mkdir -p "$http_state/root"
python3 "$root/tests/support/http_server.py" start "$http_state" >/dev/null
server="http://127.0.0.1:$(cat "$http_state/port")/"
cleanup() {
    python3 "$root/tests/support/http_server.py" stop "$http_state" >/dev/null 2>&1 || true
    wine_session_stop
}
trap cleanup EXIT

images="$root/docs/images"
mkdir -p "$images"
status=0
# LANGUAGE LOCALE: the program's UI language follows the locale of the Wine program that starts it.
for pair in "en C.UTF-8" "ko ko_KR.UTF-8"; do
    set -- $pair
    language="$1" locale="$2"
    folder="$WINEPREFIX/drive_c/pavex-shots/$language"
    rm -rf "$folder"
    mkdir -p "$folder"
    cp "$build/src/PavexSetup.exe" "$folder/"
    # A new user (no language chosen yet) sees the language dialog first.
    wine reg delete 'HKCU\Software\Solmar' /f >/dev/null 2>&1 </dev/null || true
    wine reg delete 'HKCU\Software\Pavex4' /f >/dev/null 2>&1 </dev/null || true
    wine reg add 'HKCU\Software\Pavex4\Logging\PavexSetup.exe' /v LogFilePath /t REG_SZ \
        /d "C:\\pavex-shots\\$language\\PavexSetup.log" /f >/dev/null 2>&1 </dev/null
    printf '%s\r\n' \
        "alert|message-id-title=215|title=Solmar Setup|message-id-message=227|message=Solmar is up-to-date.|icon=info" \
        "download|uri=${server}slow/8000000?chunk=16384&delay=50|name=Solmar|file-path=C:\\pavex-shots\\$language\\Solmar.bin" |
        iconv -f utf-8 -t utf-16 >"$folder/Setup.tvxdat"
    # Every box is answered with its default button once it is pictured (the progress dialog's is Cancel).
    LC_ALL="$locale" wine "$build/tools/uidriver/uidriver.exe" --timeout=120 "--capture=C:\\pavex-shots\\$language" \
        -- "C:\\pavex-shots\\$language\\PavexSetup.exe" "C:\\pavex-shots\\$language\\Setup.tvxdat" \
        </dev/null >"$folder/uidriver.out" 2>&1 || true
    tr -d '\r' <"$folder/uidriver.out"
    number=1
    for name in language-dialog message-box progress-dialog; do
        bitmap="$folder/0$number.bmp"
        if [ -f "$bitmap" ]; then
            python3 "$root/tools/bmp-to-png.py" "$bitmap" "$images/$name-$language.png"
            echo "docs/images/$name-$language.png"
        else
            echo "no picture of the $name in $language" >&2
            status=1
        fi
        number=$((number + 1))
    done
done
exit "$status"
