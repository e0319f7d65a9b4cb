// The real base (the user's local application data) and the product folder name of the string table.
// The product folder is shared with the demo and the end-to-end runs in the same prefix: it is removed
// before, so that the test sees the folders created, and after, so that it leaves nothing behind.
#include "engine/SetupDirectories.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

class SetSetupDirectory : public testing::Test
{
  protected:
    void SetUp() override
    {
        wchar_t path[MAX_PATH] = {};
        ASSERT_EQ(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
        localAppData = path;
        RemoveProductFolder();
    }
    void TearDown() override { RemoveProductFolder(); }

    void RemoveProductFolder() const
    {
        std::error_code error;
        std::filesystem::remove_all(ProductFolder(), error);
        ASSERT_FALSE(std::filesystem::exists(ProductFolder())) << "could not remove the product folder";
    }
    std::wstring ProductFolder() const { return localAppData + L"\\Solmar"; }

    std::wstring localAppData;
};

TEST_F(SetSetupDirectory, UsesLocalAppDataAndTheProductFolderName)
{
    SetupEngine engine;
    ::SetSetupDirectory(engine);

    EXPECT_EQ(engine.folders.setup, localAppData + L"\\Solmar\\Install\\");
    const DWORD attributes = ::GetFileAttributesW(engine.folders.setup.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace
