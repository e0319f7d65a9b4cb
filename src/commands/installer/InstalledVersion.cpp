/*
 * Turns a Windows Installer ProductVersion into the product's four-part version. The text is split
 * at dots and kept to exactly three parts, the middle part becomes two numbers, and the last part
 * is zero-padded.
 */
#include "commands/installer/InstalledVersion.h"

#include <cwchar>
#include <vector>

namespace
{
std::vector<std::wstring> SplitAtDots(const std::wstring& text)
{
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t dot = text.find(L'.', start);
        parts.push_back(text.substr(start, dot == std::wstring::npos ? std::wstring::npos : dot - start));
        if (dot == std::wstring::npos)
            return parts;
        start = dot + 1;
    }
}
} // namespace

std::wstring InstalledVersionFromPackageVersion(const std::wstring& packageVersion)
{
    std::vector<std::wstring> parts = SplitAtDots(packageVersion);
    // Missing parts become empty and any part after the third is dropped: "5.0" becomes {"5", "0",
    // ""}, so minor 0 and a build padded to "0000" give 5.0.0.0000.
    parts.resize(3);
    const long minor = std::wcstol(parts[1].c_str(), nullptr, 10);
    std::wstring build = parts[2];
    if (build.size() < 4)
        build.insert(0, 4 - build.size(), L'0');
    return parts[0] + L'.' + std::to_wstring(minor / 16) + L'.' + std::to_wstring(minor % 16) + L'.' + build;
}
