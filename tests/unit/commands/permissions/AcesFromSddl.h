#pragma once
// The ACEs of the DACL of a descriptor written as SDDL, as the permission rules read them.

#include "commands/permissions/AceList.h"
#include "platform/UniqueHandle.h"

#include <sddl.h>

#include <gtest/gtest.h>

#include <string>

inline AceList AcesOf(const std::wstring& sddl)
{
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
