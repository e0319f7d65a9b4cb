#pragma once
// The UI language: a process-wide Windows language id, one of the eight supported, fixed at start-up.

#include <windows.h>

LANGID UiLanguage();
void SetUiLanguage(LANGID language);
