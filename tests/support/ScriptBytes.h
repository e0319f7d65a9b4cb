#pragma once
// Script files as bytes: what the tests write for the program to read, and expect it to write.

#include <string>
#include <vector>

// The UTF-16 LE bytes of a text.
inline std::string Utf16Bytes(const std::wstring& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// A script file as SaveCommands writes it: BOM, then every line with CR LF.
inline std::string JournalBytes(const std::vector<std::wstring>& lines)
{
    std::wstring text(1, wchar_t(0xFEFF));
    for (const std::wstring& line : lines)
        text += line + L"\r\n";
    return Utf16Bytes(text);
}
