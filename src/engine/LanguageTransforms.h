#pragma once
// Windows Installer language transforms: the best supported UI language and the transform it chooses.

#include <windows.h>

#include <string>

class ScriptLine;

class LanguageTransforms
{
  public:
    // The supported UI language that best matches the given Windows language id.
    LANGID GetBestLanguageId(LANGID id);
    // Chooses the transform of the UI language (empty for English).
    void SetLanguageTransform(LANGID id);
    // The transform for a line with `transform-langid`, else the UI-language transform.
    std::wstring GetTransformOverride(const ScriptLine& line) const;

    const std::wstring& UiLanguageTransform() const { return m_uiLanguageTransform; }

  private:
    std::wstring m_uiLanguageTransform;
    LANGID m_lastBestLanguageId = 0;
};
