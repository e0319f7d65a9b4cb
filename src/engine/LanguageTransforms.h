#pragma once
// Windows Installer language transforms: the supported UI languages and the embedded transform of each.

#include <windows.h>

#include <map>
#include <string>

class ScriptLine;

class LanguageTransforms
{
  public:
    LanguageTransforms(); // fills the table of embedded transforms

    // The supported UI language that best matches the given Windows language id.
    LANGID GetBestLanguageId(LANGID id);
    // Chooses the transform of the UI language (empty for English).
    void SetLanguageTransform(LANGID id);
    // The transform for a line with `transform-langid`, else the UI-language transform.
    std::wstring GetTransformOverride(const ScriptLine& line) const;

    const std::wstring& UiLanguageTransform() const { return m_uiLanguageTransform; }

  private:
    std::map<LANGID, std::wstring> m_table;
    std::wstring m_uiLanguageTransform;
    LANGID m_lastBestLanguageId = 0;
};
