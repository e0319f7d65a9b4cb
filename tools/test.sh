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
# A filter that matches no test fails rather than passing empty, and so does a test that did not run
# (skipped or disabled): a test that quietly stops running is a hole in the suite, not a pass.
output="$build/Testing/test-output.log"
mkdir -p "$(dirname "$output")"
status=0
ctest --output-on-failure --no-tests=error --timeout 300 -j"$(nproc)" "$@" 2>&1 | tee "$output" || status=$?
if grep -q "The following tests did not run" "$output"; then
    echo "Tests that did not run count as failed." >&2
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
