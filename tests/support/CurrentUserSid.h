#pragma once
// The SID of the account the test runs as, in its string form ("S-1-5-21-..."), for SDDL owners.

#include "platform/UniqueHandle.h"

#include <windows.h>

#include <sddl.h>

#include <string>
#include <vector>

inline std::wstring CurrentUserSid()
{
    UniqueHandle token;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put());
    std::vector<DWORD> buffer(256);
    DWORD bytes = 0;
    GetTokenInformation(token.Get(), TokenUser, buffer.data(), static_cast<DWORD>(buffer.size() * 4), &bytes);
    wchar_t* text = nullptr;
    ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text);
    const UniqueLocalMemory memory(text);
    return text != nullptr ? std::wstring(text) : std::wstring();
}
