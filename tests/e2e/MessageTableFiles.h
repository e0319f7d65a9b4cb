#pragma once
// The message texts as the source tables (resources/messages/*.mc) hold them, read independently of the
// program's own lookup, so that an end-to-end test compares the screen with what translators wrote.

#include <windows.h>

#include <string>

namespace e2e
{

// The formatted text of message `id` in the table file `<tag>.mc` ("en", "de", "zh-hant", ...): "%%"
// gives "%", "%0" ends the text, "%n" is a line break. Empty when the file or the message is missing.
std::wstring TableMessage(const std::wstring& tag, DWORD id);

} // namespace e2e
