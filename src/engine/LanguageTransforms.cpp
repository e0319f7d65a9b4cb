/*
 * Maps a Windows language id to a supported UI language and picks the Windows Installer transform
 * that language needs. GetBestLanguageId tries the exact or country-neutral entry, then the
 * primary language alone, then English, and remembers its last answer. SetLanguageTransform stores
 * the transform of the chosen language, empty for English or when none is found, and
 * GetTransformOverride lets a line's transform-langid pick another one, falling back to that
 * stored transform. SetLanguageTransform therefore has to run before the overrides, else the
 * fallback is empty.
 */
#include "engine/LanguageTransforms.h"
#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "logging/Log.h"
#include "ui/SupportedLanguages.h"

#include <cwchar>
#include <optional>

namespace
{
// The low 10 bits of a LANGID hold the primary language, the rest the sublanguage: 0x0C0A masks to
// 0x000A.
constexpr LANGID PrimaryLanguageMask = 0x3FF;

// The supported language of an exact id or of a country-neutral one.
std::optional<LANGID> SupportedLanguageOf(LANGID id)
{
    const SupportedLanguage* entry = FindLanguageOrNeutral(id);
    return entry != nullptr ? std::optional<LANGID>(entry->language) : std::nullopt;
}

// The embedded transform of an exact supported language; null when it has none.
const SupportedLanguage* LanguageWithTransform(long id)
{
    // Checked before the cast, so 66569 (0x10409) is rejected instead of wrapping to 0x0409.
    if (id < 0 || id > 0xFFFF)
        return nullptr;
    const SupportedLanguage* entry = FindSupportedLanguage(static_cast<LANGID>(id));
    return entry != nullptr && !entry->transform.empty() ? entry : nullptr;
}
} // namespace

// The cache compares with the last result, not the last input: an id that mapped to another
// language is looked up, and logged, again on each call.
LANGID LanguageTransforms::GetBestLanguageId(LANGID id)
{
    // 0 is the "nothing chosen yet" state, never a language to hand back.
    if (id == m_lastBestLanguageId && id != 0)
        return id;

    std::optional<LANGID> best = SupportedLanguageOf(id);
    const LANGID primary = id & PrimaryLanguageMask;
    // Skipped when id has no sublanguage bits, since masking would look up the same id again.
    if (!best && primary != id)
    {
        LOG_INFO("GetBestLanguageId", L"No exact match for the Language ID '0x%04x', checking '0x%04x'.",
                 static_cast<unsigned>(id), static_cast<unsigned>(primary));
        id = primary;
        best = SupportedLanguageOf(id);
    }
    if (!best)
    {
        LOG_INFO("GetBestLanguageId", L"No exact match for the Language ID '0x%04x', using '0x%04x'.",
                 static_cast<unsigned>(id), static_cast<unsigned>(EnglishLanguage));
        best = EnglishLanguage;
    }
    m_lastBestLanguageId = *best;
    return m_lastBestLanguageId;
}

void LanguageTransforms::SetLanguageTransform(LANGID id)
{
    // Cleared first so a failed lookup leaves no transform from an earlier call.
    m_uiLanguageTransform.clear();
    if (id == EnglishLanguage)
    {
        LOG_INFO("SetLanguageTransform",
                 L"The best-matching Language ID for the embedded transforms is '0x%04x', no transform is "
                 L"required.",
                 static_cast<unsigned>(id));
        return;
    }
    const SupportedLanguage* entry = LanguageWithTransform(id);
    if (entry == nullptr)
    {
        LOG_ERROR("SetLanguageTransform", L"Unable to find matching Language ID transform for '0x%04x'.",
                  static_cast<unsigned>(id));
        return;
    }
    m_uiLanguageTransform = entry->transform;
    LOG_INFO("SetLanguageTransform",
             L"The best-matching Language ID for the embedded transforms is '0x%04x', the transform is '%s'.",
             static_cast<unsigned>(id), m_uiLanguageTransform.c_str());
}

std::wstring LanguageTransforms::GetTransformOverride(const ScriptLine& line) const
{
    // Text that is not a number reads as 0, which no transform has.
    const long id = std::wcstol(line.Get(Params::TransformLangId).c_str(), nullptr, 10);
    // English is the packages' own language: a line that asks for it gets no transform at all.
    if (id == EnglishLanguage)
    {
        LOG_INFO("GetTransformOverride",
                 L"Using no transform, as specified by the '%s' parameter's 0x%04x value.",
                 Params::TransformLangId, static_cast<unsigned>(id));
        return std::wstring();
    }
    if (const SupportedLanguage* entry = LanguageWithTransform(id))
    {
        LOG_INFO("GetTransformOverride",
                 L"Using transform file '%s' specified by the '%s' parameter's 0x%04x value.",
                 std::wstring(entry->transform).c_str(), Params::TransformLangId, static_cast<unsigned>(id));
        return std::wstring(entry->transform);
    }
    // Reached for text reading as 0, an id out of LANGID range or a language without a transform;
    // the line then gets the UI-language transform.
    LOG_WARNING("GetTransformOverride",
                L"Transform Language ID '0x%04x' specified by the '%s' parameter is not supported by this "
                L"installer.",
                static_cast<unsigned>(id), Params::TransformLangId);
    return m_uiLanguageTransform;
}
