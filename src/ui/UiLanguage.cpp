/*
 * Holds the process-wide UI language, which is English until SetUiLanguage replaces it.
 */
#include "ui/UiLanguage.h"
#include "ui/SupportedLanguages.h"

namespace
{
LANGID g_uiLanguage = EnglishLanguage;
}

LANGID UiLanguage()
{
    return g_uiLanguage;
}

void SetUiLanguage(LANGID language)
{
    g_uiLanguage = language;
}
