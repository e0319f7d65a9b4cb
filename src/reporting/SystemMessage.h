#pragma once
// The system's message texts for Windows error codes and HRESULTs.

#include <windows.h>

#include <string>

// The message text of a Windows error code, trailing line break kept; empty when there is none.
// Insert sequences such as %1 stay in the text: no arguments are ever read for them.
std::wstring FormatSystemMessage(DWORD code, HMODULE module, DWORD languageId);

// The text IssueError logs for a code: the system message without its final line break, or
// "Unknown error 0x" and the code in eight hex digits.
std::wstring IssuedErrorText(HRESULT code);
// The system message of an error object's HRESULT (its ErrorMessage), read without insert arguments.
std::wstring ComErrorMessage(HRESULT code);
