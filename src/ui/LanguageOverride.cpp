/*
 * Reads and writes the user's UI language override as a language tag in a string value below
 * HKEY_CURRENT_USER. The key path is "Software\" followed by a name from the string table. Reading
 * maps the stored tag to the country-neutral language of its supported entry, or to 0. Writing
 * creates the key when needed, stores the tag of a supported language and raises an error on
 * failure.
 */
#include "ui/LanguageOverride.h"
#include "logging/Log.h"
#include "platform/UniqueHandle.h"
#include "reporting/Errors.h"
#include "ui/Messages.h"
#include "ui/SupportedLanguages.h"

#include <array>
#include <string_view>

namespace
{
constexpr UINT ProductRegistryKeyStringId = 133;
constexpr wchar_t OverrideValueName[] = L"UserInterfaceLanguage";
constexpr REGSAM ReadWriteAccess = 0x2001F;
// 510 bytes give 255 wide characters; one more element is added for the terminator.
constexpr DWORD OverrideBufferBytes = 510;

std::wstring_view OverrideValueOf(LANGID language)
{
    const SupportedLanguage* entry = FindSupportedLanguage(language);
    // An unsupported language gives an empty view, which SetLanguageOverride then stores as empty
    // text.
    return entry != nullptr ? entry->tag : std::wstring_view();
}

// Reading yields the country-neutral id; GetBestLanguageId widens it.
LANGID LanguageOfOverrideValue(std::wstring_view value)
{
    const SupportedLanguage* entry = FindLanguageByTag(value);
    return entry != nullptr ? entry->neutralLanguage : 0;
}
} // namespace

std::wstring ProductKeyPath()
{
    return L"Software\\" + GetResourcesString(ProductRegistryKeyStringId, L"Registry Key");
}

LANGID GetLanguageOverride()
{
    return GetLanguageOverride(ProductKeyPath());
}

void SetLanguageOverride(LANGID language)
{
    SetLanguageOverride(ProductKeyPath(), language);
}

LANGID GetLanguageOverride(const std::wstring& keyPath)
{
    UniqueRegKey key;
    // A missing key means there is no override, and 0 is returned.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS)
        return 0;

    // One spare character keeps a full buffer terminated; the value's type is not checked.
    std::array<wchar_t, OverrideBufferBytes / sizeof(wchar_t) + 1> buffer{};
    DWORD size = OverrideBufferBytes;
    // A missing value, or one longer than 510 bytes, makes the query fail, and 0 is returned.
    if (RegQueryValueExW(key.Get(), OverrideValueName, nullptr, nullptr,
                         reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS)
        return 0;

    // The view ends at the first null, so only the text before it is matched against the tags.
    const std::wstring_view value(buffer.data());
    const LANGID language = LanguageOfOverrideValue(value);
    if (language != 0)
        LOG_INFO("GetLanguageOverride",
                 L"Language specified in '%s' key's 'UserInterfaceLanguage' string value is '%s', supported "
                 L"Language ID is '0x%04x'.",
                 keyPath.c_str(), buffer.data(), static_cast<unsigned>(language));
    else
        LOG_WARNING(
            "GetLanguageOverride",
            L"Language specified in '%s' key's 'UserInterfaceLanguage' string value is '%s' which is not "
            L"supported by this installation.",
            keyPath.c_str(), buffer.data());
    return language;
}

void SetLanguageOverride(const std::wstring& keyPath, LANGID language)
{
    UniqueRegKey key;
    const LSTATUS created =
        RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        ReadWriteAccess, nullptr, key.Put(), nullptr);
    // A failure to open or create the key is raised as an HRESULT built from the Win32 status.
    if (created != ERROR_SUCCESS)
        ThrowError(HRESULT_FROM_WIN32(created), __FILE_NAME__, __LINE__);

    const std::wstring value(OverrideValueOf(language));
    // The byte count includes the terminating null: a five-character tag gives (5 + 1) * 2 = 12
    // bytes, and empty text gives 2.
    const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    const LSTATUS written = RegSetValueExW(key.Get(), OverrideValueName, 0, REG_SZ,
                                           reinterpret_cast<const BYTE*>(value.c_str()), bytes);
    if (written != ERROR_SUCCESS)
        ThrowError(HRESULT_FROM_WIN32(written), __FILE_NAME__, __LINE__);
}
