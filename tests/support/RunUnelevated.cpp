// Test program: runs the command line given after its own name with a token that is not elevated (the
// limited linked token with the Administrators group deny-only), waits for it and returns its exit code.
// Programs that Wine starts otherwise always run with a full administrator token.
#include "platform/UniqueHandle.h"

#include <windows.h>

#include <string>

namespace
{
// The rest of this program's command line after its own (possibly quoted) name.
std::wstring ChildCommandLine()
{
    const wchar_t* position = GetCommandLineW();
    const wchar_t end = *position == L'"' ? L'"' : L' ';
    if (*position == L'"')
        ++position;
    while (*position != L'\0' && *position != end)
        ++position;
    if (*position != L'\0')
        ++position;
    while (*position == L' ')
        ++position;
    return position;
}

UniqueHandle UnelevatedToken()
{
    UniqueHandle own;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_ASSIGN_PRIMARY,
                          own.Put()))
        return {};
    TOKEN_LINKED_TOKEN linked{};
    DWORD size = 0;
    if (!GetTokenInformation(own.Get(), TokenLinkedToken, &linked, sizeof(linked), &size))
        return {};
    const UniqueHandle limited(linked.LinkedToken);

    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0,
                                  0, 0, 0, 0, &administrators))
        return {};
    SID_AND_ATTRIBUTES denyOnly{administrators, 0};
    UniqueHandle restricted;
    const BOOL made =
        CreateRestrictedToken(limited.Get(), 0, 1, &denyOnly, 0, nullptr, 0, nullptr, restricted.Put());
    FreeSid(administrators);
    return made ? std::move(restricted) : UniqueHandle();
}
} // namespace

int wmain()
{
    const UniqueHandle token = UnelevatedToken();
    if (!token)
        return 0xE1;
    std::wstring commandLine = ChildCommandLine();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessAsUserW(token.Get(), nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &started))
        return 0xE2;
    const UniqueHandle process(started.hProcess);
    const UniqueHandle thread(started.hThread);
    WaitForSingleObject(process.Get(), INFINITE);
    DWORD exitCode = 0xE3;
    GetExitCodeProcess(process.Get(), &exitCode);
    return static_cast<int>(exitCode);
}
