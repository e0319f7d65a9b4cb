// GetResourcesString: the program's string table and the 1,024-character limit.
#include "ui/ResourceString.h"
#include "MessagesTestSupport.h"
#include "resource.h"
#include "ui/Messages.h"

#include <gtest/gtest.h>

namespace
{
TEST(GetResourcesString, ReadsTheProgramsStrings)
{
    EXPECT_EQ(GetResourcesString(IDS_SCRIPT_URL, L"Script URL").rfind(L"https://", 0), 0u);
    EXPECT_EQ(GetResourcesString(IDS_SETUP_DIRECTORY, L"Setup Directory"), L"Solmar");
    EXPECT_EQ(GetResourcesString(IDS_REGISTRY_KEY, L"Registry Key"), L"Solmar");
}

TEST(GetResourcesString, IsEmptyForAMissingString)
{
    EXPECT_EQ(GetResourcesString(9999, L"Missing"), L"");
}

TEST(GetResourcesString, KeepsAStringBelowTheLimitAndRefusesOneThatReachesIt)
{
    const UniqueModule fixture = LoadMessagesFixture();
    ASSERT_TRUE(fixture);
    // The fixture's strings 700, 701 and 702 are as long as their labels say: 1023 characters come
    // back whole, while 1024 or more come back empty rather than cut short.
    EXPECT_EQ(LoadResourceString(fixture.Get(), 700, L"1023"), std::wstring(1023, L'a'));
    EXPECT_EQ(LoadResourceString(fixture.Get(), 701, L"1024"), L"");
    EXPECT_EQ(LoadResourceString(fixture.Get(), 702, L"2000"), L"");
}
} // namespace
