#!/usr/bin/env bash
# Builds PavexSetup.exe of one commit twice, from two source folders of different names and at two
# different times, and compares the two files byte for byte. Exits 0 when they are identical.
#   tools/check-reproducible.sh [COMMIT]      (default: HEAD)
# PAVEX_REPRODUCIBLE_DIR keeps the two builds in that folder for a later run (default: a temporary folder).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
commit="$(git -C "$root" rev-parse "${1:-HEAD}")"
if [ -n "${PAVEX_REPRODUCIBLE_DIR:-}" ]; then
    work="$PAVEX_REPRODUCIBLE_DIR"
    rm -rf "$work/first" "$work/second-build"
    mkdir -p "$work"
else
    work="$(mktemp -d "${TMPDIR:-/tmp}/pavex-reproducible.XXXXXX")"
    trap 'rm -rf "$work"' EXIT
fi
# A compiler cache would hand the second build the first one's objects and hide any difference.
export CCACHE_DISABLE=1

build_program() {
    local folder="$1"
    mkdir -p "$folder/source"
    git -C "$root" archive "$commit" | tar -x -C "$folder/source"
    cmake -S "$folder/source" -B "$folder/build" \
          -DCMAKE_TOOLCHAIN_FILE="$folder/source/cmake/toolchain-i686-mingw.cmake" \
          -DCMAKE_BUILD_TYPE=Release -DPAVEX_BUILD_TESTS=OFF >/dev/null
    cmake --build "$folder/build" --target PavexSetup -j"$(nproc)" >/dev/null
}

build_program "$work/first"
sleep 2 # a time stamp taken by either build differs at least by this
build_program "$work/second-build"

first="$work/first/build/src/PavexSetup.exe"
second="$work/second-build/build/src/PavexSetup.exe"
if cmp -s "$first" "$second"; then
    echo "identical: two builds of ${commit:0:12} give $(stat -c %s "$first") bytes, sha256 $(sha256sum "$first" | cut -d' ' -f1)"
    exit 0
fi
echo "DIFFERENT: two builds of ${commit:0:12} differ in $(cmp -l "$first" "$second" | wc -l) bytes; first ones:" >&2
cmp -l "$first" "$second" | head -20 >&2
exit 1
