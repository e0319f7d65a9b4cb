#include "ui/UiLanguage.h"

namespace
{
LANGID g_uiLanguage = 1033;
}

LANGID UiLanguage()
{
    return g_uiLanguage;
}

void SetUiLanguage(LANGID language)
{
    g_uiLanguage = language;
}
