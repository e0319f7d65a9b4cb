#include "engine/LanguageTransforms.h"
#include "engine/ScriptLine.h"
#include "logging/Log.h"

#include <cwchar>
#include <optional>

namespace
{
constexpr wchar_t TransformLangIdParameter[] = L"transform-langid";
constexpr LANGID English = 1033;
constexpr LANGID PrimaryLanguageMask = 0x3FF;

// The supported language of an exact id or of a bare primary language.
std::optional<LANGID> SupportedLanguage(LANGID id)
{
    switch (id)
    {
    case 4:
    case 2052:
        return 2052;
    case 7:
    case 1031:
        return 1031;
    case 9:
    case 1033:
        return 1033;
    case 10:
    case 1034:
        return 1034;
    case 12:
    case 1036:
        return 1036;
    case 18:
    case 1042:
        return 1042;
    case 22:
    case 1046:
        return 1046;
    case 31748:
        return 31748;
    default:
        return std::nullopt;
    }
}
} // namespace

LanguageTransforms::LanguageTransforms()
    : m_table{
          {1034, L"es-es.mst"}, {1036, L"fr-fr.mst"}, {1042, L"ko-kr.mst"},  {1031, L"de-de.mst"},
          {1046, L"pt-br.mst"}, {2052, L"zh-cn.mst"}, {31748, L"zh-tw.mst"},
      }
{
}

LANGID LanguageTransforms::GetBestLanguageId(LANGID id)
{
    // 0 is the "nothing chosen yet" state, never a language to hand back.
    if (id == m_lastBestLanguageId && id != 0)
        return id;

    std::optional<LANGID> best = SupportedLanguage(id);
    const LANGID primary = id & PrimaryLanguageMask;
    if (!best && primary != id)
    {
        LOG_INFO(L"GetBestLanguageId", L"No exact match for the Language ID '0x%04x', checking '0x%04x'.",
                 static_cast<unsigned>(id), static_cast<unsigned>(primary));
        id = primary;
        best = SupportedLanguage(id);
    }
    if (!best)
    {
        LOG_INFO(L"GetBestLanguageId", L"No exact match for the Language ID '0x%04x', using '0x%04x'.",
                 static_cast<unsigned>(id), static_cast<unsigned>(English));
        best = English;
    }
    m_lastBestLanguageId = *best;
    return m_lastBestLanguageId;
}

void LanguageTransforms::SetLanguageTransform(LANGID id)
{
    m_uiLanguageTransform.clear();
    if (id == English)
    {
        LOG_INFO(L"SetLanguageTransform",
                 L"The best-matching Language ID for the embedded transforms is '0x%04x', no transform is "
                 L"required.",
                 static_cast<unsigned>(id));
        return;
    }
    const auto entry = m_table.find(id);
    if (entry == m_table.end())
    {
        LOG_ERROR(L"SetLanguageTransform", L"Unable to find matching Language ID transform for '0x%04x'.",
                  static_cast<unsigned>(id));
        return;
    }
    m_uiLanguageTransform = entry->second;
    LOG_INFO(L"SetLanguageTransform",
             L"The best-matching Language ID for the embedded transforms is '0x%04x', the transform is '%s'.",
             static_cast<unsigned>(id), m_uiLanguageTransform.c_str());
}

std::wstring LanguageTransforms::GetTransformOverride(const ScriptLine& line) const
{
    // Text that is not a number reads as 0, which no transform has.
    const long id = std::wcstol(line.Get(TransformLangIdParameter).c_str(), nullptr, 10);
    // English is the packages' own language: a line that asks for it gets no transform at all.
    if (id == English)
    {
        LOG_INFO(L"GetTransformOverride",
                 L"Using no transform, as specified by the '%s' parameter's 0x%04x value.",
                 TransformLangIdParameter, static_cast<unsigned>(id));
        return std::wstring();
    }
    const auto entry = (id >= 0 && id <= 0xFFFF) ? m_table.find(static_cast<LANGID>(id)) : m_table.end();
    if (entry != m_table.end() && !entry->second.empty())
    {
        LOG_INFO(L"GetTransformOverride",
                 L"Using transform file '%s' specified by the '%s' parameter's 0x%04x value.",
                 entry->second.c_str(), TransformLangIdParameter, static_cast<unsigned>(id));
        return entry->second;
    }
    LOG_WARNING(L"GetTransformOverride",
                L"Transform Language ID '0x%04x' specified by the '%s' parameter is not supported by this "
                L"installer.",
                static_cast<unsigned>(id), TransformLangIdParameter);
    return m_uiLanguageTransform;
}
