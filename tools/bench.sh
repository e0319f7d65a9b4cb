#!/usr/bin/env bash
# Builds and runs every benchmark program (build/benchmarks/**/*Benchmark.exe) under Wine.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PAVEX_BUILD_DIR:-$root/build}"
"$root/tools/build.sh" "$build" >/dev/null
# shellcheck source=tools/wine-session.sh
source "$root/tools/wine-session.sh"
wine_session_start "$build"
# The program's size budget (docs/architecture.md "Build"); 1 KB = 1024 bytes.
size=$(stat -c %s "$build/src/PavexSetup.exe")
budget=$((400 * 1024))
verdict="within budget"
[ "$size" -le "$budget" ] || verdict="OVER BUDGET by $((size - budget)) bytes"
echo "== PavexSetup.exe size: $size bytes ($((size / 1024)) KB) of $budget bytes (400 KB): $verdict (Release, stripped, statically linked)"
find "$build/benchmarks" -name '*Benchmark.exe' | sort | while read -r exe; do
    echo "== $(basename "$exe")"
    wine "$exe" </dev/null 2>&1 | tr -d '\r'
done
