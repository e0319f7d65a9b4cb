#include "commands/registry/WriteRegistryValues.h"

#include "commands/registry/UserRegistry.h"
#include "engine/CommandLineBuilder.h"
#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "engine/SetupEngine.h"
#include "engine/SpecialFolders.h"
#include "logging/Log.h"

#include <climits>
#include <cstdint>
#include <cwchar>
#include <optional>

namespace
{
// The text of a `write-registry-string` line, or nothing when a special folder was not recognised.
std::optional<std::wstring> StringValueText(const SetupEngine& engine, const ScriptLine& line)
{
    bool error = false;
    if (line.Has(Params::Program))
    {
        std::wstring commandLine =
            BuildCommandLine(engine, line, std::wstring(), std::wstring(), error, false);
        if (error)
            return std::nullopt;
        return commandLine;
    }
    if (line.Has(Params::FilePath))
    {
        std::wstring path = line.Get(Params::FilePath);
        const bool rendered = MakeSpecialFolderPath(engine, path, error);
        if (error)
            return std::nullopt;
        // Only a rendered folder can bring a space the script's author did not see.
        if (rendered && path.find(L' ') != std::wstring::npos && !line.IsYes(Params::ForceNoQuotes))
            return L'"' + path + L'"';
        return path;
    }
    return line.Get(Params::RegistryValueData);
}
} // namespace

void RunCommandWriteRegistryString(SetupEngine& engine, ScriptLine& line)
{
    const std::wstring& path = line.Get(Params::RegistryPath);
    const std::wstring& name = line.Get(Params::RegistryValueName);
    const std::optional<std::wstring> text = StringValueText(engine, line);
    if (!text)
        return;
    LOG_INFO("RunCommandWriteRegistryString", L"Setting registry key HKCU'%s' string named '%s' to '%s'.",
             path.c_str(), name.c_str(), text->c_str());
    const UniqueRegKey key = CreateUserKey(path);
    // With neither a name nor a text only the key is wanted.
    if (!name.empty() || !text->empty())
        SetRegistryString(key.Get(), name, *text);
    line.Set(Params::Result, Words::Success);
}

DWORD DwordFromDecimal(const std::wstring& text)
{
    // The C runtime's own conversion: mingw's wcstoll would be linked into the program for this one call.
    const long long number = _wcstoi64(text.c_str(), nullptr, 10);
    if (number < INT_MIN)
        return static_cast<DWORD>(INT_MIN);
    if (number > static_cast<long long>(UINT32_MAX))
        return static_cast<DWORD>(INT_MAX);
    return static_cast<DWORD>(number);
}

void RunCommandWriteRegistryDWORD(ScriptLine& line)
{
    const std::wstring& path = line.Get(Params::RegistryPath);
    const std::wstring& name = line.Get(Params::RegistryValueName);
    const DWORD value = DwordFromDecimal(line.Get(Params::RegistryValueData));
    LOG_INFO("RunCommandWriteRegistryDWORD", L"Setting registry key HKCU'%s' string named '%s' to '%d'.",
             path.c_str(), name.c_str(), static_cast<int>(value));
    const UniqueRegKey key = CreateUserKey(path);
    SetRegistryDword(key.Get(), name, value);
    line.Set(Params::Result, Words::Success);
}
