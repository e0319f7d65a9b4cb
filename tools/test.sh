#!/usr/bin/env bash
# The test command: installs what is missing, builds, and runs every test under Wine.
#   tools/test.sh [ctest arguments]       e.g. tools/test.sh -R ScriptLine
# PAVEX_BUILD_DIR selects the build folder (default: build).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PAVEX_BUILD_DIR:-$root/build}"
"$root/tools/build.sh" "$build"

# shellcheck source=tools/wine-session.sh
source "$root/tools/wine-session.sh"
wine_session_start "$build"
cd "$build"
ctest --output-on-failure --timeout 300 -j"$(nproc)" "$@"
