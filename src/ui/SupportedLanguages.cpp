#include "ui/SupportedLanguages.h"

#include <array>

namespace
{
// Table languages are spelled out because the loader's own fallback would send 0x7C04 to the Simplified
// Chinese table; Traditional Chinese keeps 0x7C04 as its neutral id for the same reason.
constexpr std::array<SupportedLanguage, 8> Languages{{
    {1033, 0x09, 0x09, L"en", MessageLanguageEnglish, L""},
    {1034, 0x0A, 0x0A, L"es", MessageLanguageSpanish, L"es-es.mst"},
    {1031, 0x07, 0x07, L"de", MessageLanguageGerman, L"de-de.mst"},
    {1036, 0x0C, 0x0C, L"fr", MessageLanguageFrench, L"fr-fr.mst"},
    {1046, 0x16, 0x0416, L"pt-br", MessageLanguagePortugueseBrazil, L"pt-br.mst"},
    {1042, 0x12, 0x12, L"ko", MessageLanguageKorean, L"ko-kr.mst"},
    {2052, 0x04, 0x04, L"zh-hans", MessageLanguageChineseSimplified, L"zh-cn.mst"},
    {31748, 0x7C04, 0x0404, L"zh-hant", MessageLanguageChineseTraditional, L"zh-tw.mst"},
}};

template <typename Matches> const SupportedLanguage* FindFirst(Matches matches)
{
    for (const SupportedLanguage& entry : Languages)
    {
        if (matches(entry))
            return &entry;
    }
    return nullptr;
}
} // namespace

std::span<const SupportedLanguage> SupportedLanguages()
{
    return Languages;
}

const SupportedLanguage* FindSupportedLanguage(LANGID language)
{
    return FindFirst([&](const SupportedLanguage& entry) { return entry.language == language; });
}

const SupportedLanguage* FindLanguageOrNeutral(LANGID language)
{
    return FindFirst([&](const SupportedLanguage& entry)
                     { return entry.language == language || entry.neutralLanguage == language; });
}

const SupportedLanguage* FindLanguageByTag(std::wstring_view tag)
{
    return FindFirst([&](const SupportedLanguage& entry) { return entry.tag == tag; });
}

WORD MessageTableLanguage(LANGID uiLanguage)
{
    const SupportedLanguage* entry = FindSupportedLanguage(uiLanguage);
    // Not one of ours: let the loader try, the English fallback follows when it finds nothing.
    return entry != nullptr ? entry->tableLanguage : uiLanguage;
}
