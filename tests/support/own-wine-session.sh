#!/bin/sh
# Runs a command in a Wine session of its own: a copy of the build's prefix (made once, again when the
# build's prefix is newer) with its own wineserver, ended afterwards. For tests whose Wine state must not
# reach the shared session, such as a cancelled BITS transfer.
#   own-wine-session.sh BUILD_DIR COMMAND [ARGUMENTS...]
build="$1"
shift
main="$build/wine/prefix"
own="$build/wine/own-prefix"
if [ ! -f "$own/.pavex-ready" ] || [ "$main/.pavex-ready" -nt "$own/.pavex-ready" ]; then
    rm -rf "$own"
    cp -a "$main" "$own"
fi
WINEPREFIX="$own"
export WINEPREFIX
wineserver -k >/dev/null 2>&1
wineserver -p >/dev/null 2>&1 </dev/null
wine cmd /c exit </dev/null >/dev/null 2>&1
"$@"
status=$?
wineserver -k >/dev/null 2>&1
exit $status
