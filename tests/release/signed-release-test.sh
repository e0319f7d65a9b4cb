#!/usr/bin/env bash
# The release folder signed with a throwaway certificate: each program's signature (SHA-256) verifies
# against that certificate and the SHA-256 list matches; one byte changed afterwards fails both checks.
#   signed-release-test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
root="$1"
build="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/pavex-release-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Pavex release test" \
        -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
dist="$work/dist"
PAVEX_BUILD_DIR="$build" PAVEX_DIST_DIR="$dist" PAVEX_SIGN_CERT="$work/cert.pem" PAVEX_SIGN_KEY="$work/key.pem" \
    "$root/tools/release.sh" >"$work/release.log" 2>&1 || { cat "$work/release.log" >&2; fail "release.sh failed"; }

[ -f "$dist/PavexSetup.exe" ] || fail "the program is missing"
[ -f "$dist/examples/Setup/Pavex4DiscScript.tvxdat" ] || fail "the example disc layout is missing"
grep -q '  PavexSetup\.exe$' "$dist/SHA256SUMS" || fail "the SHA-256 list has no line for the program"
grep -q '  examples/Setup/Pavex4DiscScript\.tvxdat$' "$dist/SHA256SUMS" || fail "the SHA-256 list has no line for the example"
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "the SHA-256 list does not match the files"

for program in "$dist"/*.exe; do
    osslsigncode verify -CAfile "$work/cert.pem" -in "$program" >"$work/verify.log" 2>&1 ||
        { cat "$work/verify.log" >&2; fail "$(basename "$program"): the signature does not verify"; }
    grep -Eiq 'digest algorithm *: *sha256' "$work/verify.log" ||
        { cat "$work/verify.log" >&2; fail "$(basename "$program"): not signed with SHA-256"; }
done

# One byte in the middle of the signed program, inverted.
program="$dist/PavexSetup.exe"
offset=$(($(stat -c %s "$program") / 2))
byte=$(od -An -tu1 -j "$offset" -N1 "$program" | tr -d ' ')
printf "$(printf '\\%03o' $((255 - byte)))" | dd of="$program" bs=1 seek="$offset" conv=notrunc status=none
if osslsigncode verify -CAfile "$work/cert.pem" -in "$program" >"$work/verify.log" 2>&1; then
    cat "$work/verify.log" >&2
    fail "a changed byte still verifies"
fi
if (cd "$dist" && sha256sum --quiet -c SHA256SUMS >/dev/null 2>&1); then
    fail "a changed byte still matches the SHA-256 list"
fi
echo "signed release verified; a changed byte fails the signature and the list"
