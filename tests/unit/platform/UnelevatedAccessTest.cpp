// Whether the user without elevation could write a file: decided on descriptors built in memory, since
// Wine gives every file in the prefix a descriptor that grants its user everything.
#include "platform/UnelevatedAccess.h"

#include "support/CurrentUserSid.h"

#include <gtest/gtest.h>

#include <sddl.h>

#include <string>

namespace
{
struct DescriptorCase
{
    const char* name;
    std::wstring dacl; // {user} stands for the account's SID
    bool mayAppend;
};

std::wstring WithUser(std::wstring sddl)
{
    const std::wstring user = CurrentUserSid();
    for (std::size_t at = sddl.find(L"{user}"); at != std::wstring::npos; at = sddl.find(L"{user}"))
        sddl.replace(at, 6, user);
    return sddl;
}

// Windows' linked token holds Administrators for deny only; Wine's still holds it enabled, so the test
// makes it as Windows has it.
UniqueHandle LimitedToken()
{
    const UniqueHandle linked = OpenUnelevatedToken();
    BYTE administrators[SECURITY_MAX_SID_SIZE] = {};
    DWORD size = sizeof(administrators);
    if (!linked || !CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size))
        return {};
    SID_AND_ATTRIBUTES denyOnly{administrators, 0};
    UniqueHandle limited;
    if (!CreateRestrictedToken(linked.Get(), 0, 1, &denyOnly, 0, nullptr, 0, nullptr, limited.Put()))
        return {};
    return limited;
}

TEST(UnelevatedAccess, AnElevatedProcessHasAnUnelevatedTwin)
{
    // A process that Wine starts holds a full administrator token, linked to a limited one.
    EXPECT_TRUE(OpenUnelevatedToken());
}

TEST(UnelevatedAccess, AppendIsGrantedOnlyWhereTheUserHimselfMayAppend)
{
    const UniqueHandle token = LimitedToken();
    ASSERT_TRUE(token) << GetLastError();
    const DescriptorCase cases[] = {
        {"UserFullControl", L"D:(A;;FA;;;{user})", true},
        {"UserAppendOnly", L"D:(A;;0x100004;;;{user})", true},
        {"AdministratorsOnly", L"D:(A;;FA;;;BA)(A;;FA;;;SY)(A;;FR;;;WD)", false},
        {"EveryoneReads", L"D:(A;;FR;;;WD)", false},
        {"UserDeniedAppend", L"D:(D;;0x4;;;{user})(A;;FA;;;{user})", false},
        {"EmptyDacl", L"D:", false},
    };
    for (const DescriptorCase& c : cases)
    {
        PSECURITY_DESCRIPTOR raw = nullptr;
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
            WithUser(L"O:SYG:SY" + c.dacl).c_str(), SDDL_REVISION_1, &raw, nullptr))
            << c.name;
        const UniqueLocalMemory descriptor(raw);
        EXPECT_EQ(DescriptorGrantsFileAccess(raw, token.Get(), FILE_APPEND_DATA), c.mayAppend) << c.name;
    }
}
} // namespace
