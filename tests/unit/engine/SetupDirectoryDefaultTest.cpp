// The real base (the user's local application data) and the product folder name of the string table.
#include "engine/SetupDirectories.h"

#include <shlobj.h>

#include <gtest/gtest.h>

TEST(SetSetupDirectory, UsesLocalAppDataAndTheProductFolderName)
{
    wchar_t localAppData[MAX_PATH] = {};
    ASSERT_EQ(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, localAppData),
              S_OK);

    SetupEngine engine;
    SetSetupDirectory(engine);

    EXPECT_EQ(engine.setupDirectory, std::wstring(localAppData) + L"\\Solmar\\Install\\");
    const DWORD attributes = ::GetFileAttributesW(engine.setupDirectory.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
