// One-line descriptions of caught errors for the log.
#include "reporting/Errors.h"

#include "logging/Utf.h"

#include <string>

namespace
{
void DropTrailingLineBreaks(std::wstring& text)
{
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n'))
        text.pop_back();
}

// Drops CRs and turns LFs into spaces, after the trailing ones are gone.
std::wstring OnOneLine(std::wstring text)
{
    DropTrailingLineBreaks(text);
    std::wstring line;
    line.reserve(text.size());
    for (const wchar_t c : text)
    {
        if (c == L'\n')
            line += L' ';
        else if (c != L'\r')
            line += c;
    }
    return line;
}

// A _bstr_t without a string converts to null, which gives an empty text.
std::wstring FromBstr(const _bstr_t& text)
{
    const wchar_t* chars = static_cast<const wchar_t*>(text);
    return chars ? std::wstring(chars, text.length()) : std::wstring();
}

// The default value of a key under HKEY_CLASSES_ROOT (at most 1,024 bytes), or nothing.
bool ReadClassesRootDefault(const std::wstring& subkey, std::wstring& value)
{
    // 512 wide characters are the 1,024 bytes. RegQueryValueW reports the size in bytes,
    // terminator included.
    wchar_t buffer[512] = {};
    LONG size = sizeof(buffer);
    if (::RegQueryValueW(HKEY_CLASSES_ROOT, subkey.c_str(), buffer, &size) != ERROR_SUCCESS)
        return false;
    const size_t units = static_cast<size_t>(size) / sizeof(wchar_t);
    // Keeps at most 511 characters and trims trailing nulls. On failure `value` is untouched, so a
    // caller that passes its own input as `value` keeps the raw text.
    value.assign(buffer, units < 512 ? units : 511);
    while (!value.empty() && value.back() == L'\0')
        value.pop_back();
    return true;
}

bool IsZero(const GUID& guid)
{
    static const GUID zero = {};
    return ::IsEqualGUID(guid, zero) != FALSE;
}

std::wstring Widen(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    // The first call measures the UTF-16 length and the second fills the string.
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}
} // namespace

std::wstring DescribeComError(const _com_error& error, const char* sourceFile, int sourceLine)
{
    const HRESULT code = error.Error();
    const std::wstring message = OnOneLine(ComErrorMessage(code));
    std::wstring description = FromBstr(error.Description());
    DropTrailingLineBreaks(description);

    std::wstring source = FromBstr(error.Source());
    if (!source.empty())
        ReadClassesRootDefault(source, source);

    std::wstring interfaceName;
    const GUID guid = error.GUID_();
    if (!IsZero(guid))
    {
        wchar_t braced[64] = {};
        // The braced GUID is 38 characters plus a terminator, which fits in 64.
        if (::StringFromGUID2(guid, braced, 64) > 0)
        {
            interfaceName = braced;
            // Same lookup under Interface\{guid}: a registered name replaces the braced GUID when
            // found.
            ReadClassesRootDefault(L"Interface\\" + interfaceName, interfaceName);
        }
    }

    wchar_t hex[16] = {};
    // Hex without leading zeros. For example, E_FAIL gives "Exception 0x80004005: " followed by
    // the description, or the system message when there is no description.
    _snwprintf(hex, 15, L"%lx", static_cast<unsigned long>(code));
    std::wstring text = L"Exception 0x";
    text += hex;
    text += L": ";
    text += description.empty() ? message : description;
    if (!source.empty())
        text += L" (Source: " + source;
    // Source and interface share one parenthesis, as in " (Source: X; Interface: Y)".
    if (!interfaceName.empty())
        text += (source.empty() ? L" (" : L"; ") + (L"Interface: " + interfaceName);
    if (!source.empty() || !interfaceName.empty())
        text += L")";
    // The place follows with no space, as in "[Setup.cpp(42)]".
    if (sourceFile)
        text += L"[" + Widen(sourceFile) + L"(" + DecimalText(sourceLine) + L")]";
    return text;
}

std::wstring DescribeException(const char* what, const char* sourceFile, int sourceLine)
{
    std::string text = "Exception: ";
    text += what ? what : "";
    if (sourceFile)
        text += std::string(" [") + sourceFile + "(" + std::to_string(sourceLine) + ")]";
    // Built as narrow text and widened once, so `what` and the file name are read as UTF-8.
    return Widen(text);
}
