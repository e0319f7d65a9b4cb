/*
 * Maps each parameter kind to a display name, and to a check of a value's form. The check returns
 * an empty string when the value fits and otherwise a message quoting it. KindProblem checks form
 * only, except that language IDs and installer UI levels go through the program's own lookups and
 * registry paths through its path splitter. The small helpers test digits, hex digits, braced
 * GUIDs, dotted versions and word lists.
 */
#include "check/ValueKinds.h"

#include "system/InstallerUiLevel.h"
#include "engine/Keywords.h"
#include "engine/RegistryPath.h"
#include "ui/SupportedLanguages.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <initializer_list>

namespace
{
// Empty text fails, so callers using it reject an empty number or version part.
bool IsDigits(std::wstring_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](wchar_t unit) { return unit >= L'0' && unit <= L'9'; });
}

bool IsHex(wchar_t unit)
{
    return (unit >= L'0' && unit <= L'9') || (unit >= L'a' && unit <= L'f') || (unit >= L'A' && unit <= L'F');
}

// Compares with the pattern position by position: each X takes a hex digit of either case, and the
// braces and dashes must match, so only 38-character values can pass.
bool IsBracedGuid(const std::wstring& value)
{
    constexpr std::wstring_view Pattern = L"{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    if (value.size() != Pattern.size())
        return false;
    for (size_t index = 0; index < value.size(); ++index)
    {
        if (Pattern[index] == L'X' ? !IsHex(value[index]) : value[index] != Pattern[index])
            return false;
    }
    return true;
}

bool IsDottedVersion(const std::wstring& value)
{
    size_t start = 0;
    while (true)
    {
        const size_t dot = value.find(L'.', start);
        if (!IsDigits(std::wstring_view(value).substr(start, dot == std::wstring::npos ? std::wstring::npos
                                                                                       : dot - start)))
            return false;
        if (dot == std::wstring::npos)
            return true;
        start = dot + 1;
    }
}

bool IsOneOf(const std::wstring& value, std::initializer_list<const wchar_t*> words)
{
    return std::any_of(words.begin(), words.end(), [&value](const wchar_t* word) { return value == word; });
}

std::wstring Lowered(const std::wstring& text)
{
    std::wstring lowered = text;
    for (wchar_t& unit : lowered)
        unit = static_cast<wchar_t>(std::towlower(unit));
    return lowered;
}

std::wstring Quoted(const std::wstring& value)
{
    return L"'" + value + L"'";
}

// A value whose lower case is in the list gets a case message rather than the plain list, since
// values are compared exactly.
std::wstring WordProblem(const std::wstring& value, std::initializer_list<const wchar_t*> words)
{
    if (IsOneOf(value, words))
        return {};
    std::wstring list;
    for (const wchar_t* word : words)
        list += (list.empty() ? L"\"" : L", \"") + std::wstring(word) + L"\"";
    const bool caseSlip = IsOneOf(Lowered(value), words);
    return Quoted(value) +
           (caseSlip ? L" differs in case from a known word; values are case-sensitive: use "
                     : L" is none of ") +
           list;
}
} // namespace

const wchar_t* KindName(ParameterKind kind)
{
    switch (kind)
    {
    case ParameterKind::Text:
        return L"text";
    case ParameterKind::YesNo:
        return L"yes/no";
    case ParameterKind::WholeNumber:
        return L"whole number";
    case ParameterKind::ExitCode:
        return L"exit code";
    case ParameterKind::Guid:
        return L"GUID";
    case ParameterKind::Version:
        return L"version";
    case ParameterKind::Uri:
        return L"URI";
    case ParameterKind::Path:
        return L"path";
    case ParameterKind::MessageId:
        return L"message ID";
    case ParameterKind::IconWord:
        return L"icon word";
    case ParameterKind::LanguageId:
        return L"language ID";
    case ParameterKind::InstallerUi:
        return L"installer UI level";
    case ParameterKind::Comparison:
        return L"comparison word";
    case ParameterKind::RegistryPath:
        return L"registry path";
    case ParameterKind::Sha256Digest:
        return L"SHA-256 digest";
    case ParameterKind::Name:
        return L"name";
    }
    // Reached only for a value outside the listed enumerators.
    return L"text";
}

std::wstring KindProblem(ParameterKind kind, const std::wstring& value)
{
    switch (kind)
    {
    case ParameterKind::Text:
        return {};
    case ParameterKind::YesNo:
        // Both yes and no pass. Any other word is reported as read as no, with a case hint when
        // its lower case is yes.
        if (value == Words::Yes || value == L"no")
            return {};
        return Quoted(value) + L" is read as no: only the exact word \"yes\" is true" +
               (Lowered(value) == Words::Yes ? L" (values are case-sensitive)" : L"");
    case ParameterKind::WholeNumber:
    case ParameterKind::MessageId:
        return IsDigits(value) ? std::wstring() : Quoted(value) + L" is not a decimal whole number";
    case ParameterKind::ExitCode:
        // An exit code may start with one minus; a lone - leaves no digits and fails.
        return IsDigits(value.starts_with(L'-') ? std::wstring_view(value).substr(1)
                                                : std::wstring_view(value))
                   ? std::wstring()
                   : Quoted(value) + L" is not a decimal exit code";
    case ParameterKind::Guid:
        return IsBracedGuid(value)
                   ? std::wstring()
                   : Quoted(value) + L" is not a braced GUID {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    case ParameterKind::Version:
        return IsDottedVersion(value)
                   ? std::wstring()
                   : Quoted(value) + L" is not a dotted decimal version such as 4.2.0.1234";
    case ParameterKind::Uri:
        return std::any_of(value.begin(), value.end(), [](wchar_t unit) { return std::iswspace(unit) != 0; })
                   ? Quoted(value) + L" holds white space; write it percent-encoded (%20)"
                   : std::wstring();
    case ParameterKind::Path:
        // Flags only a value that starts with % and has no second %; a % later in the path is not
        // examined.
        return value.starts_with(L'%') && value.find(L'%', 1) == std::wstring::npos
                   ? Quoted(value) + L" starts with '%' but the variable has no closing '%'"
                   : std::wstring();
    case ParameterKind::IconWord:
        return WordProblem(value, {Words::IconInfo, Words::IconWarning, Words::IconError, Words::IconNone});
    case ParameterKind::LanguageId:
        if (!IsDigits(value))
            return Quoted(value) + L" is not a decimal language ID such as 1031";
        // The digits are parsed as an unsigned number and cast to LANGID before the lookup among
        // the program's languages.
        return FindSupportedLanguage(static_cast<LANGID>(std::wcstoul(value.c_str(), nullptr, 10))) != nullptr
                   ? std::wstring()
                   : L"language " + value + L" is not one of the program's languages";
    case ParameterKind::InstallerUi:
    {
        // The fallback passed in serves only as a marker: a result equal to it is taken as an
        // unrecognised word.
        constexpr auto Unknown = static_cast<INSTALLUILEVEL>(0x7FFF);
        return InstallerUILevelFromWord(value, Unknown) != Unknown
                   ? std::wstring()
                   : Quoted(value) +
                         L" is no installer UI level (none, basic, reduced, full, ...; lower case)";
    }
    case ParameterKind::Comparison:
        return WordProblem(value, {Words::EqualTo, Words::GreaterThan, Words::GreaterThanOrEqual,
                                   Words::LessThan, Words::LessThanOrEqual});
    case ParameterKind::RegistryPath:
    {
        RegistryPath path;
        // Only whether SplitRegistryPath accepts the value matters; the split path is discarded.
        return SplitRegistryPath(value, path)
                   ? std::wstring()
                   : Quoted(value) + L" does not start with a registry root such as HKLM\\";
    }
    case ParameterKind::Sha256Digest:
        // Exactly 64 hex digits, of either case.
        return value.size() == 64 && std::all_of(value.begin(), value.end(), IsHex)
                   ? std::wstring()
                   : Quoted(value) + L" is not a SHA-256 digest (64 hexadecimal digits)";
    case ParameterKind::Name:
        // A name must hold neither % nor a backslash.
        return value.find_first_of(L"%\\") == std::wstring::npos
                   ? std::wstring()
                   : Quoted(value) + L" must not hold '%' or '\\'";
    }
    return {};
}
