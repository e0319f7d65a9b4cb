#pragma once
// Script files for the checker's tests: UTF-16 LE with byte order mark, as authors save them, or raw
// bytes for the encoding cases.

#include "support/ScratchFolder.h"

#include <fstream>
#include <string>
#include <string_view>

inline void WriteBytes(const std::wstring& path, std::string_view bytes)
{
    std::ofstream file(std::filesystem::path(path), std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Lines joined by CR LF.
inline std::string Utf16Bytes(std::wstring_view text, bool byteOrderMark = true)
{
    std::string bytes = byteOrderMark ? std::string("\xFF\xFE") : std::string();
    for (const wchar_t unit : text)
    {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}
