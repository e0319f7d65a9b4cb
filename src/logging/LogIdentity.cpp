/*
 * Gathers the identity written into log lines and used to name the log file. It covers the
 * executable's path and name and the path and name of the given module. Paths are made full, then
 * lower-cased for ASCII letters only; the process name keeps its case because it is taken before
 * lower-casing. The helpers FileNamePart and LowerCaseAscii are also used to build the log file's
 * own location.
 */
#include "logging/LogIdentity.h"

#include "platform/PathNames.h"

namespace
{
std::optional<std::wstring> FullModulePath(HMODULE module)
{
    const std::wstring modulePath = ModuleFilePath(module);
    if (modulePath.empty())
        return std::nullopt;
    return FullPathName(modulePath);
}

bool HasThreeLetterExtension(std::wstring_view path)
{
    // Only a dot four characters from the end is checked, not that letters follow it. "a.exe",
    // with 5 characters, is the shortest path that passes.
    return path.size() >= 5 && path[path.size() - 4] == L'.';
}
} // namespace

std::wstring LowerCaseAscii(std::wstring_view text)
{
    std::wstring lower(text);
    for (wchar_t& c : lower)
    {
        // Only A to Z change, so non-ASCII letters such as É keep their case.
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return lower;
}

std::wstring_view FileNamePart(std::wstring_view path)
{
    // The result is a view into the caller's text, valid only while that text lives; a trailing
    // separator gives an empty name.
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring_view::npos ? path : path.substr(separator + 1);
}

std::optional<LogIdentity> ReadLogIdentity(HMODULE module)
{
    const std::optional<std::wstring> processPath = FullModulePath(nullptr);
    if (!processPath || !HasThreeLetterExtension(*processPath))
        return std::nullopt;
    const std::optional<std::wstring> modulePath = FullModulePath(module);
    if (!modulePath || modulePath->size() < 5)
        return std::nullopt;

    LogIdentity identity;
    // The process name is taken before lower-casing, so it keeps its case; the module name is
    // taken from the already lowered path.
    identity.processName = FileNamePart(*processPath);
    identity.processPath = LowerCaseAscii(*processPath);
    identity.modulePath = LowerCaseAscii(*modulePath);
    identity.moduleName = FileNamePart(identity.modulePath);
    return identity;
}
