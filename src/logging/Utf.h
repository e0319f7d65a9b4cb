#pragma once
// UTF-8 <-> UTF-16 for the log: narrow log calls arrive as UTF-8, the file is written as UTF-8.
// Unlike the system converters these keep unpaired surrogates (encoded as their own value), so a
// damaged wide string still reaches the file byte for byte.

#include <string>
#include <string_view>

// An incomplete sequence at the end, and any invalid sequence, become U+FFFD.
std::wstring Utf8ToUtf16(std::string_view text);

// Surrogate pairs are combined; an unpaired surrogate is encoded as its own value.
std::string Utf16ToUtf8(std::wstring_view text);

// The decimal digits of a number. std::to_wstring would format through the C runtime's printf, which
// links its floating-point formatting (some 25 KB) into the program.
std::wstring DecimalText(long long value);
