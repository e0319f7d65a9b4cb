/*
 * Maps an icon word to message box style bits and to a label for the log line.
 */
#include "ui/MessageBoxIcon.h"

namespace
{
struct NamedIcon
{
    const wchar_t* word;
    UINT iconStyle;
    const wchar_t* label;
};

constexpr NamedIcon NamedIcons[] = {
    {IconWordNone, 0, L"no"},
    {IconWordInfo, MB_ICONINFORMATION, L"an information"},
    {IconWordWarning, MB_ICONWARNING, L"a warning"},
    {IconWordError, MB_ICONERROR, L"an error"},
};
} // namespace

MessageBoxIcon ChooseMessageBoxIcon(const std::wstring& iconWord, UINT style)
{
    for (const NamedIcon& icon : NamedIcons)
    {
        if (iconWord == icon.word)
            return {(style & ~static_cast<UINT>(MB_USERICON)) | icon.iconStyle, icon.label, false};
    }
    // An empty word also arrives here but is not flagged as unrecognized.
    return {style | MB_SETFOREGROUND, L"a Pavex", !iconWord.empty()};
}
