#pragma once
// Percent-encoding of the names and values of script lines, so that separators and control
// characters survive the one-line text form.

#include <string>
#include <string_view>

// Writes every code unit below U+0020, '%', '=' and '|' as %XX (upper-case hex of its UTF-8 byte).
std::wstring PercentEncode(std::wstring_view text);
void AppendPercentEncoded(std::wstring& out, std::wstring_view text);

// Undoes the escapes of one-, two- and three-byte UTF-8 sequences; any escape sequence that breaks
// off, or a byte that starts no such sequence, stays in the text as it stands.
std::wstring PercentDecode(std::wstring_view text);
