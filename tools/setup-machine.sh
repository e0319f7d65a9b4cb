#!/usr/bin/env bash
# Installs what building and testing need, once: the mingw-w64 cross compiler, Wine (32-bit on a
# 64-bit prefix), Xvfb, msitools/wixl, GoogleTest sources, CMake and the fonts for Korean and Chinese.
set -euo pipefail

packages=(cmake make g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-i686-dev
          wine wine64 wine32:i386 fonts-wine xvfb xauth x11-utils wixl msitools googletest
          fonts-nanum fonts-wqy-microhei python3 curl
          osslsigncode openssl)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
if ! dpkg --print-foreign-architectures | grep -q i386; then
    $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
