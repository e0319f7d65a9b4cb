// System message texts of Windows error codes and HRESULTs.
#include "reporting/SystemMessage.h"

#include "platform/UniqueHandle.h"

#include <cwchar>

namespace
{
constexpr DWORD NeutralDefaultLanguage = MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT); // 0x0400

// FormatMessageW into a buffer it allocates; inserts are never expanded, so no argument is read.
std::wstring FormatMessageText(DWORD flags, HMODULE module, DWORD code, DWORD languageId)
{
    wchar_t* buffer = nullptr;
    const DWORD length =
        ::FormatMessageW(flags | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS, module, code,
                         languageId, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    const UniqueLocalMemory owner(buffer);
    if (length == 0 || buffer == nullptr)
        return std::wstring();
    return std::wstring(buffer, length);
}

// Removes one final LF of a text longer than one character, and a CR right before it.
void DropFinalLineBreak(std::wstring& text)
{
    if (text.size() > 1 && text.back() == L'\n')
    {
        text.pop_back();
        if (!text.empty() && text.back() == L'\r')
            text.pop_back();
    }
}

// Formats into at most 31 characters.
template <typename Value> std::wstring Printf32(const wchar_t* format, Value value)
{
    wchar_t buffer[32] = {};
    _snwprintf(buffer, 31, format, value);
    return buffer;
}
} // namespace

std::wstring FormatSystemMessage(DWORD code, HMODULE module, DWORD languageId)
{
    return FormatMessageText(module ? FORMAT_MESSAGE_FROM_HMODULE : FORMAT_MESSAGE_FROM_SYSTEM, module, code,
                             languageId);
}

std::wstring IssuedErrorText(HRESULT code)
{
    std::wstring text = FormatMessageText(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, static_cast<DWORD>(code),
                                          NeutralDefaultLanguage);
    if (text.empty())
        return Printf32(L"Unknown error 0x%08x", static_cast<unsigned long>(code));
    DropFinalLineBreak(text);
    return text;
}

std::wstring ComErrorMessage(HRESULT code)
{
    std::wstring text = FormatMessageText(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, static_cast<DWORD>(code),
                                          NeutralDefaultLanguage);
    if (!text.empty())
    {
        DropFinalLineBreak(text);
        return text;
    }
    // Codes of the dispatch range are numbered from their first code.
    const auto value = static_cast<unsigned long>(code);
    if (value >= 0x80040201UL && value <= 0x8004FFFFUL)
        return Printf32(L"IDispatch error #%d", static_cast<int>(value - 0x80040200UL));
    return Printf32(L"Unknown error 0x%0lX", value);
}
