#pragma once
// Texts the user reads: message tables in the UI language, the string table, and message boxes.

#include <windows.h>

#include <string>

// The message in the UI language, else in English, else empty.
std::wstring LocalizedStringFromResources(DWORD messageId);
// The message from the table of the given language (a primary language id selects its neutral table),
// or empty.
std::wstring MessageInLanguage(DWORD messageId, LANGID tableLanguage);
// A string-table entry, or empty (logged) when missing or 1,024 characters long.
std::wstring GetResourcesString(UINT stringId, const wchar_t* name);
// The text to show for a message-id parameter and its English script text.
std::wstring LookupMessage(const std::wstring& messageIdText, const std::wstring& scriptText);
// Shows a message box; icon word "none", "info", "warning", "error" or empty. Returns the button id.
int PavexMessageBox(const std::wstring& title, const std::wstring& text, const std::wstring& iconWord,
                    UINT style);

// The module whose resources hold the message tables, strings, dialogs and icon.
HMODULE ResourceModule();
