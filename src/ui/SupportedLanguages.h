#pragma once
// The UI languages the program ships: one row per language holds every fact the lookups need.

#include "ui/MessageIds.h"

#include <windows.h>

#include <span>
#include <string_view>

struct SupportedLanguage
{
    LANGID language;             // the Windows language id of the UI language
    LANGID neutralLanguage;      // its country-neutral id, as the stored override reads back
    WORD tableLanguage;          // the language its message table is stored under
    std::wstring_view tag;       // the stored override value, also the name of its .mc file
    MessageId nameMessage;       // the entry that names it in the language dialog
    std::wstring_view transform; // the embedded installer transform, empty for English
};

inline constexpr LANGID EnglishLanguage = 1033;

// Every supported language; English first.
std::span<const SupportedLanguage> SupportedLanguages();

// The row of an exact language id, else null.
const SupportedLanguage* FindSupportedLanguage(LANGID language);
// The row of an exact or country-neutral language id, else null.
const SupportedLanguage* FindLanguageOrNeutral(LANGID language);
// The row of a stored override value, else null.
const SupportedLanguage* FindLanguageByTag(std::wstring_view tag);

// The language under which the message table of a UI language is stored; any other id as it is, so
// that the loader can still try it.
WORD MessageTableLanguage(LANGID uiLanguage);
