#pragma once
// Reading the compiled message tables of a module. The public lookups in Messages.h use these with
// the program's own module and UI language; tests use them with a fixture module.

#include "ui/SupportedLanguages.h"

#include <windows.h>

#include <string>

// The text of one message in exactly that table language, formatted without arguments: "%%" gives
// "%" and "%0" ends the text. Empty when the message is missing or cannot be formatted (last error set).
std::wstring FormatTableMessage(HMODULE module, DWORD messageId, DWORD tableLanguage);

// The message in the table of the UI language, else in the English table (logged), else empty.
std::wstring LocalizedString(HMODULE module, DWORD messageId, LANGID uiLanguage);
