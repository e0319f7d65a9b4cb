#!/usr/bin/env bash
# Makes the release folder: the programs, the example disc layout, the script reference and a SHA-256
# list of them all (SHA256SUMS, in sha256sum's format).
#   tools/release.sh
# PAVEX_BUILD_DIR    the build folder (default: build); the programs are built there in Release.
# PAVEX_DIST_DIR     the release folder, made afresh (default: dist).
# PAVEX_SIGN_CERT    with PAVEX_SIGN_KEY: the code-signing certificate (PEM) and its private key (PEM);
#                    the programs are then signed with osslsigncode (SHA-256) before the list is made.
# PAVEX_SIGN_TIMESTAMP_URL  an RFC 3161 time stamp server; without it the signatures have no time stamp.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PAVEX_BUILD_DIR:-$root/build}"
dist="${PAVEX_DIST_DIR:-$root/dist}"

if { [ -n "${PAVEX_SIGN_CERT:-}" ] && [ -z "${PAVEX_SIGN_KEY:-}" ]; } ||
   { [ -z "${PAVEX_SIGN_CERT:-}" ] && [ -n "${PAVEX_SIGN_KEY:-}" ]; }; then
    echo "release: PAVEX_SIGN_CERT and PAVEX_SIGN_KEY go together" >&2
    exit 2
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
    "$root/tools/setup-machine.sh"
    cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-mingw.cmake" \
          -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
# The checker program ships once its target exists.
programs=(PavexSetup)
if cmake --build "$build" --target help | grep -qw PavexCheck; then
    programs+=(PavexCheck)
fi
cmake --build "$build" --target "${programs[@]}" -j"$(nproc)" >/dev/null

rm -rf "$dist"
mkdir -p "$dist"
for program in "${programs[@]}"; do
    cp "$(find "$build" -name "$program.exe" -path '*/src/*' -print -quit)" "$dist/"
done
cp -r "$root/examples" "$dist/examples"
if [ -f "$root/docs/script-reference.md" ]; then
    cp "$root/docs/script-reference.md" "$dist/"
fi

if [ -n "${PAVEX_SIGN_CERT:-}" ]; then
    timestamp=()
    if [ -n "${PAVEX_SIGN_TIMESTAMP_URL:-}" ]; then
        timestamp=(-ts "$PAVEX_SIGN_TIMESTAMP_URL")
    fi
    for program in "${programs[@]}"; do
        osslsigncode sign -certs "$PAVEX_SIGN_CERT" -key "$PAVEX_SIGN_KEY" -h sha256 "${timestamp[@]}" \
                     -in "$dist/$program.exe" -out "$dist/$program.signed.exe" >/dev/null
        mv "$dist/$program.signed.exe" "$dist/$program.exe"
    done
fi

# Paths relative to the release folder, so that `sha256sum -c SHA256SUMS` works from inside it.
(cd "$dist" && find . -type f ! -name SHA256SUMS -printf '%P\0' | sort -z | xargs -0 sha256sum >SHA256SUMS)
echo "release: $dist (${programs[*]}$([ -n "${PAVEX_SIGN_CERT:-}" ] && echo ", signed"))"
