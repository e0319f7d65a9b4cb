// Registry conditions of script lines and the reading of registry strings.
#include "engine/RegistryCheck.h"
#include "engine/Keywords.h"
#include "engine/RegistryPath.h"
#include "engine/RegistryValueText.h"
#include "engine/ScriptLine.h"
#include "logging/Log.h"
#include "platform/Registry.h"
#include "platform/UniqueHandle.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cwchar>

namespace
{
constexpr wchar_t KeyRootNotFoundFormat[] =
    L"Key root not found in %s: '%s', expected HKCR, HKCU, HKLM, HKU or HKCC.";
constexpr wchar_t KeyNotFoundFormat[] = L"Key '%s' not found. (GetLastError reports 0x%X.)";
constexpr wchar_t KeyFoundFormat[] = L"Registry key '%s%s' found.";
constexpr wchar_t ValueNotFoundFormat[] = L"Key '%s' value '%s' not found.";

// The DWORD minus the line's number can exceed int: registry 4000000000 against data 0 clamps to
// INT_MAX, keeping only the sign that the comparison words need.
int ClampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// Ordinal by code unit, so "10" sorts before "9"; compare-as-version or compare-as-number give
// numeric order.
int ThreeWayTextCompare(const std::wstring& a, const std::wstring& b)
{
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Compares the registry value with the line's data; m below 0 means the registry value is smaller.
int CompareValueWithData(HKEY key, const std::wstring& valueName, const std::wstring& data,
                         const ScriptLine& line)
{
    if (line.IsYes(Params::CompareAsNumber))
    {
        // Anything but a 4-byte REG_DWORD compares as 0.
        const DWORD value = ReadRegistryDword(key, valueName.c_str()).value_or(0);
        // Data that is no decimal number reads as 0; the 64-bit difference is exact for every
        // DWORD and Windows long, e.g. registry 5 against "7" gives -2.
        const int m = ClampToInt(std::int64_t{value} - std::int64_t{std::wcstol(data.c_str(), nullptr, 10)});
        LOG_INFO("CheckRegistry", L"Value in registry: '%d', compare result %d.", static_cast<int>(value), m);
        return m;
    }
    const std::wstring text = RegistryValueText(key, valueName);
    const int m = line.IsYes(Params::CompareAsVersion) ? CompareVersionStrings(text, data)
                                                       : ThreeWayTextCompare(text, data);
    LOG_INFO("CheckRegistry", L"Value in registry: '%s', compare result %d.", text.c_str(), m);
    return m;
}

// Applies a comparison word to m; false for a word that is not one of the five.
bool ApplyComparisonWord(const std::wstring& word, int m, bool& answer)
{
    if (word.empty() || word == Words::EqualTo)
        answer = m == 0;
    else if (word == Words::LessThan)
        answer = m < 0;
    else if (word == Words::LessThanOrEqual)
        answer = m <= 0;
    else if (word == Words::GreaterThan)
        answer = m > 0;
    else if (word == Words::GreaterThanOrEqual)
        answer = m >= 0;
    else
        return false;
    return true;
}

// Three outcomes, so a malformed path and a missing key can be answered differently: CheckRegistry
// returns false for the first and the missing-key result for the second.
enum class KeyOpening
{
    Opened,
    RootNotFound,
    KeyNotFound,
};

// Opens the key of a script registry path for reading, logging under the caller's category; a missing
// key is logged with the caller's severity, since only some callers treat it as an error.
KeyOpening OpenScriptKey(const std::wstring& path, const char* category, Severity missingKeySeverity,
                         UniqueRegKey& key)
{
    RegistryPath keyPath;
    if (!SplitRegistryPath(path, keyPath))
    {
        LOG_ERROR(category, KeyRootNotFoundFormat, path.c_str(), Params::RegistryPath);
        return KeyOpening::RootNotFound;
    }

    const LSTATUS opened = RegOpenKeyExW(keyPath.root, keyPath.subkey.c_str(), 0, KEY_READ, key.Put());
    if (opened != ERROR_SUCCESS)
    {
        // CheckRegistry logs a missing key as information, ReadRegistryString as an error.
        PAVEX_LOG(missingKeySeverity, category, KeyNotFoundFormat, path.c_str(),
                  static_cast<unsigned>(opened));
        return KeyOpening::KeyNotFound;
    }
    LOG_INFO(category, KeyFoundFormat, keyPath.prefix.c_str(), keyPath.subkey.c_str());
    return KeyOpening::Opened;
}
} // namespace

// Each stage whose parameter is empty ends the check with true: a path alone asks only whether the
// key opens, a value name adds whether that value exists, and data adds the comparison. Example:
// registry-value-data-is less-than with a missing key gives true; with equal-to it gives false.
bool CheckRegistry(const ScriptLine& line)
{
    const std::wstring& comparison = line.Get(Params::RegistryValueDataIs);
    // A missing key or value counts as smaller than anything.
    const bool missingResult = comparison == Words::LessThan || comparison == Words::LessThanOrEqual;

    const std::wstring& path = line.Get(Params::RegistryPath);
    if (path.empty())
        return true;

    UniqueRegKey key;
    const KeyOpening opening = OpenScriptKey(path, "CheckRegistry", SeverityInfo, key);
    // A path without a known root is false whatever the comparison word.
    if (opening == KeyOpening::RootNotFound)
        return false;
    if (opening == KeyOpening::KeyNotFound)
        return missingResult;

    const std::wstring& valueName = line.Get(Params::RegistryValueName);
    if (valueName.empty())
        return true;
    if (!RegistryValueExists(key.Get(), valueName.c_str()))
    {
        LOG_INFO("CheckRegistry", ValueNotFoundFormat, path.c_str(), valueName.c_str());
        return missingResult;
    }
    LOG_INFO("CheckRegistry", L"Key's value named '%s' found.", valueName.c_str());

    const std::wstring& data = line.Get(Params::RegistryValueData);
    // Without data, a value that exists counts as a match whatever the comparison word.
    if (data.empty())
        return true;

    const int m = CompareValueWithData(key.Get(), valueName, data, line);
    // Starts as the missing-value result, which an unrecognised word leaves in place; since only
    // the less-than words make it true, such a word yields false.
    bool answer = missingResult;
    if (!ApplyComparisonWord(comparison, m, answer))
        LOG_ERROR("CheckRegistry", L"Unrecognized comparison operator '%s' for %s.", comparison.c_str(),
                  Params::RegistryValueDataIs);
    LOG_INFO("CheckRegistry", L"Returning %s", answer ? L"true" : L"false");
    return answer;
}

// Returns false, leaving text unchanged, for an empty path, an unknown root, a missing key or a
// missing named value; an empty value name reads the key's default value without checking that it
// exists.
bool ReadRegistryString(const std::wstring& path, const std::wstring& valueName, std::wstring& text)
{
    if (path.empty())
        return false;

    UniqueRegKey key;
    if (OpenScriptKey(path, "ReadRegistryString", SeverityError, key) != KeyOpening::Opened)
        return false;

    if (valueName.empty())
    {
        text = RegistryValueText(key.Get(), valueName);
        LOG_INFO("ReadRegistryString", L"Key's default value is '%s'.", text.c_str());
        return true;
    }
    if (RegistryValueExists(key.Get(), valueName.c_str()))
    {
        text = RegistryValueText(key.Get(), valueName);
        LOG_INFO("ReadRegistryString", L"Key's string value named '%s' found, its value is '%s'.",
                 valueName.c_str(), text.c_str());
        return true;
    }
    LOG_ERROR("ReadRegistryString", ValueNotFoundFormat, path.c_str(), valueName.c_str());
    return false;
}
