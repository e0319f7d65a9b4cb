#!/usr/bin/env bash
# Builds and runs every benchmark program (build/benchmarks/**/*Benchmark.exe) under Wine.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PAVEX_BUILD_DIR:-$root/build}"
"$root/tools/build.sh" "$build" >/dev/null

# The older build the processor is compared with: the program of a commit from before the full command
# set, built once into the build tree and kept there.
older_commit=3f8961c
older="$build/bench-older/$older_commit"
if [ ! -f "$older/build/src/PavexSetup.exe" ]; then
    rm -rf "$older"
    mkdir -p "$older/source"
    git -C "$root" archive "$older_commit" | tar -x -C "$older/source"
    cmake -S "$older/source" -B "$older/build" -DCMAKE_TOOLCHAIN_FILE="$older/source/cmake/toolchain-i686-mingw.cmake" \
          -DCMAKE_BUILD_TYPE=Release -DPAVEX_BUILD_TESTS=OFF >/dev/null
    cmake --build "$older/build" --target PavexSetup -j"$(nproc)" >/dev/null
fi
# The program's size budget (docs/architecture.md "Build"); 1 KB = 1024 bytes.
size=$(stat -c %s "$build/src/PavexSetup.exe")
budget=$((300 * 1024))
verdict="within budget"
[ "$size" -le "$budget" ] || verdict="OVER BUDGET by $((size - budget)) bytes"
echo "== PavexSetup.exe size: $size bytes ($((size / 1024)) KB) of $budget bytes (300 KB): $verdict (Release, stripped, statically linked)"
# Two builds of the committed tree in two folders at two times must give the same bytes.
echo "== Reproducible build (HEAD, built twice without the compiler cache)"
"$root/tools/check-reproducible.sh" HEAD || true
# shellcheck source=tools/wine-session.sh
source "$root/tools/wine-session.sh"
wine_session_start "$build"
# The download benchmark: a 200 MB file on the tests' HTTP server, fetched once by curl here for comparison.
http_state="$build/bench-http"
python3 "$root/tests/support/http_server.py" start "$http_state" >/dev/null
trap 'python3 "$root/tests/support/http_server.py" stop "$http_state"; wine_session_stop' EXIT
bench_bytes=$((200 * 1024 * 1024))
head -c "$bench_bytes" /dev/urandom >"$http_state/root/bench.bin"
export PAVEX_BENCH_URL="http://127.0.0.1:$(cat "$http_state/port")/bench.bin"
export PAVEX_BENCH_BYTES="$bench_bytes"
if command -v curl >/dev/null; then
    PAVEX_BENCH_CURL_SECONDS="$(curl -s -o /dev/null -w '%{time_total}' "$PAVEX_BENCH_URL")"
    export PAVEX_BENCH_CURL_SECONDS
fi
# The typical run: the tests' per-user package that schedules a reboot (a real 3010), served as Solmar.msi.
cp "$build/tests/e2e/packages/seven-reboot.msi" "$http_state/root/Solmar.msi"
export PAVEX_BENCH_SERVER="http://127.0.0.1:$(cat "$http_state/port")/"
export PAVEX_BENCH_PRODUCT='{7A3E52B1-6C0D-4E8F-9A21-5B7C00000701}'
# The processor and start-up benchmark runs the older build beside this one (a path inside Wine's Z: drive).
PAVEX_BENCH_OLDER_PROGRAM="Z:$(echo "$older/build/src/PavexSetup.exe" | tr / '\\')"
export PAVEX_BENCH_OLDER_PROGRAM
find "$build/benchmarks" -name '*Benchmark.exe' | sort | while read -r exe; do
    echo "== $(basename "$exe")"
    wine "$exe" </dev/null 2>&1 | tr -d '\r'
done
rm -f "$http_state/root/bench.bin"
