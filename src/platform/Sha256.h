#pragma once
// SHA-256 through Windows' own CryptoAPI provider: the digest of the elevated copy's journal and of a
// script's pinned payloads. Nothing here logs or raises: a failure is an empty result, and the last
// error tells why.

#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

using Sha256Digest = std::array<unsigned char, 32>;

// The digest of a block of bytes.
std::optional<Sha256Digest> Sha256OfBytes(const void* data, size_t size);

// The digest of a whole file read through an open handle (GENERIC_READ), from its first byte to its
// end, whatever the handle's file pointer was; the pointer is left at the end.
std::optional<Sha256Digest> Sha256OfFile(HANDLE file);

// 64 lower-case hexadecimal digits.
std::wstring Sha256Text(const Sha256Digest& digest);

// Exactly 64 hexadecimal digits, upper or lower case; anything else is no digest.
std::optional<Sha256Digest> ParseSha256Text(std::wstring_view text);
