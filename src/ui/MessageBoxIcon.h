#pragma once
// The style of a message box for an icon word, and how the log line names the icon.

#include <windows.h>

#include <string>

// The icon words of scripts and of the program's own boxes (engine/Keywords.h names them too).
inline constexpr wchar_t IconWordNone[] = L"none";
inline constexpr wchar_t IconWordInfo[] = L"info";
inline constexpr wchar_t IconWordWarning[] = L"warning";
inline constexpr wchar_t IconWordError[] = L"error";

struct MessageBoxIcon
{
    UINT style;
    const wchar_t* label; // "no", "an information", "a warning", "an error" or "a Pavex"
    bool unrecognized;    // a non-empty word that is none of the four
};

// "none", "info", "warning" and "error" (exact case) replace the program icon with a standard one (or
// none) and drop the set-foreground flag; any other word keeps the program icon and sets it.
MessageBoxIcon ChooseMessageBoxIcon(const std::wstring& iconWord, UINT style);
