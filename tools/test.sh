#!/usr/bin/env bash
# The test command: installs what is missing, builds, and runs every test under Wine.
#   tools/test.sh [ctest arguments]       e.g. tools/test.sh -R ScriptLine
# PAVEX_BUILD_DIR selects the build folder (default: build).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PAVEX_BUILD_DIR:-$root/build}"
"$root/tools/build.sh" "$build"

# The same tests under any host locale: the session and ctest run under a fixed one (tools/wine-run pins
# each test program's own).
export LC_ALL=C.UTF-8
unset LANGUAGE

# shellcheck source=tools/wine-session.sh
source "$root/tools/wine-session.sh"
wine_session_start "$build"
cd "$build"
# A filter that matches no test fails rather than passing empty.
ctest --output-on-failure --no-tests=error --timeout 300 -j"$(nproc)" "$@"
