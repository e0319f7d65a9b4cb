// The DACL decisions on descriptors built from SDDL: which ACEs give an account full control of a folder
// and its children, and what the repair leaves in the list.
#include "commands/permissions/DaclRules.h"

#include "platform/UniqueHandle.h"

#include <sddl.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
// The ACEs of the DACL of an SDDL descriptor.
AceList AcesOf(const std::wstring& sddl)
{
    // The descriptor is freed by UniqueLocalMemory only after the return expression, and with it
    // ReadAceList, has run. A descriptor with no DACL passes a null list.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    EXPECT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                                     &descriptor, nullptr))
        << testing::PrintToString(sddl);
    const UniqueLocalMemory memory(descriptor);
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    ACL* dacl = nullptr;
    GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
    return ReadAceList(present ? dacl : nullptr);
}

SidBytes Sid(const wchar_t* text)
{
    // The converted SID is copied into SidBytes before UniqueLocalMemory frees it on return.
    PSID sid = nullptr;
    EXPECT_TRUE(ConvertStringSidToSidW(text, &sid));
    const UniqueLocalMemory memory(sid);
    return CopySid(sid);
}

// These are the well-known SIDs that the SDDL strings below write as BA and SY.
const wchar_t* const Administrators = L"S-1-5-32-544";
const wchar_t* const System = L"S-1-5-18";

struct VerifyCase
{
    const wchar_t* description;
    const wchar_t* sddl;
    const wchar_t* account;
    bool good;
};

void PrintTo(const VerifyCase& c, std::ostream* os)
{
    *os << testing::PrintToString(std::wstring(c.description));
}

class FullControl : public testing::TestWithParam<VerifyCase>
{
};

TEST_P(FullControl, Decides)
{
    const VerifyCase& c = GetParam();
    SidBytes account = Sid(c.account);
    EXPECT_EQ(HasFullControl(AcesOf(c.sddl), account.data(), L"account"), c.good);
}

// Full control counts when an allow of all file rights reaches this folder and its children. That
// can be one ACE with object and container inherit, or a folder-only FA plus an inherit-only
// GENERIC_ALL pair in either order. NP, IO alone, one missing bit, or a deny for the account met
// first decides otherwise. The first deciding ACE wins, and other accounts' ACEs are passed over.
INSTANTIATE_TEST_SUITE_P(
    Rules, FullControl,
    testing::Values(
        VerifyCase{L"inherited full control", L"D:(A;OICIID;FA;;;BA)(A;OICIID;FA;;;SY)", Administrators,
                   true},
        VerifyCase{L"inherited full control without inheritance bits", L"D:(A;ID;FA;;;SY)", System, true},
        VerifyCase{L"full control that applies and propagates", L"D:(A;OICI;FA;;;BA)", Administrators, true},
        VerifyCase{L"full control that does not propagate", L"D:(A;OICINP;FA;;;BA)", Administrators, false},
        VerifyCase{L"this folder only and GENERIC_ALL for the children (what the repair writes)",
                   L"D:(A;;FA;;;BA)(A;OICIIO;GA;;;BA)", Administrators, true},
        VerifyCase{L"the same pair in the other order", L"D:(A;OICIIO;GA;;;SY)(A;;FA;;;SY)", System, true},
        VerifyCase{L"this folder only, nothing for the children", L"D:(A;;FA;;;BA)", Administrators, false},
        VerifyCase{L"GENERIC_ALL for the children only", L"D:(A;OICIIO;GA;;;BA)", Administrators, false},
        VerifyCase{L"GENERIC_ALL that does not propagate", L"D:(A;;FA;;;BA)(A;OICINPIO;GA;;;BA)",
                   Administrators, false},
        VerifyCase{L"full control inherit-only, not for this folder", L"D:(A;IO;FA;;;BA)", Administrators,
                   false},
        VerifyCase{L"read and execute only", L"D:(A;OICI;0x1200a9;;;BA)", Administrators, false},
        VerifyCase{L"all but one FILE_ALL_ACCESS bit", L"D:(A;OICI;0x1f01fe;;;SY)", System, false},
        VerifyCase{L"full control for another account only", L"D:(A;OICI;FA;;;BU)", Administrators, false},
        VerifyCase{L"no ACE", L"D:", System, false},
        VerifyCase{L"deny before the allow", L"D:(D;;FA;;;SY)(A;OICI;FA;;;SY)", System, false},
        VerifyCase{L"a deny of one right before the allow", L"D:(D;;WD;;;SY)(A;OICIID;FA;;;SY)", System,
                   false},
        VerifyCase{L"deny after the folder-only pair", L"D:(A;;FA;;;SY)(A;OICIIO;GA;;;SY)(D;;FA;;;SY)",
                   System, false},
        VerifyCase{L"a deny for another account", L"D:(D;;FA;;;BU)(A;OICI;FA;;;SY)", System, true},
        VerifyCase{L"the first deciding ACE wins: good before a later deny",
                   L"D:(A;OICIID;FA;;;SY)(D;ID;FA;;;SY)", System, true}));

TEST(GiveFullControl, ReplacesOnlyTheAccountsAcesAndKeepsCanonicalOrder)
{
    // Both Administrators ACEs, the explicit read and the inherited read, give way to the
    // folder-only FA and inherit-only GA pair. The pair goes after SYSTEM's explicit allow and
    // before the inherited ACEs; the BU deny stays first and the inherited BU ACE stays last.
    AceList aces = AcesOf(L"D:(D;;WD;;;BU)(A;OICI;0x1200a9;;;BA)(A;OICI;FA;;;SY)(A;OICIID;0x1200a9;;;BA)"
                          L"(A;OICIID;0x1200a9;;;BU)");
    SidBytes administrators = Sid(Administrators);
    GiveFullControl(aces, administrators.data());
    EXPECT_EQ(
        aces,
        AcesOf(L"D:(D;;WD;;;BU)(A;OICI;FA;;;SY)(A;;FA;;;BA)(A;OICIIO;GA;;;BA)(A;OICIID;0x1200a9;;;BU)"));
    EXPECT_TRUE(HasFullControl(aces, administrators.data(), L"Administrators"));
}

TEST(GiveFullControl, RemovesADenyAndVerifiesGoodAfterwards)
{
    // The SYSTEM deny comes first, so the check fails before the repair. The repair drops the deny
    // and replaces the account's allow with the pair.
    AceList aces = AcesOf(L"D:(D;;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)");
    SidBytes system = Sid(System);
    ASSERT_FALSE(HasFullControl(aces, system.data(), L"SYSTEM"));
    GiveFullControl(aces, system.data());
    EXPECT_EQ(aces, AcesOf(L"D:(A;OICI;FA;;;BA)(A;;FA;;;SY)(A;OICIIO;GA;;;SY)"));
    EXPECT_TRUE(HasFullControl(aces, system.data(), L"SYSTEM"));
}

TEST(GiveFullControl, TwoAccountsInTurnEachGetTheirPair)
{
    // Each call adds its account's pair after the explicit ACEs already present, so Administrators
    // comes before SYSTEM, and both come ahead of the inherited ACE.
    AceList aces = AcesOf(L"D:(A;OICIID;0x1200a9;;;WD)");
    SidBytes administrators = Sid(Administrators);
    SidBytes system = Sid(System);
    GiveFullControl(aces, administrators.data());
    GiveFullControl(aces, system.data());
    EXPECT_EQ(
        aces,
        AcesOf(L"D:(A;;FA;;;BA)(A;OICIIO;GA;;;BA)(A;;FA;;;SY)(A;OICIIO;GA;;;SY)(A;OICIID;0x1200a9;;;WD)"));
}

TEST(AceList, BuildsTheAclItWasReadFrom)
{
    const AceList aces = AcesOf(L"D:(D;;WD;;;BU)(A;OICI;FA;;;SY)(A;OICIIO;GA;;;BA)(A;OICIID;0x1200a9;;;BU)");
    // The ACL is built in a DWORD vector, which keeps it four-byte aligned; reading it back must
    // give the same ACEs.
    std::vector<DWORD> acl = BuildAcl(aces);
    ASSERT_TRUE(IsValidAcl(AsAcl(acl)));
    EXPECT_EQ(ReadAceList(AsAcl(acl)), aces);
}
} // namespace
