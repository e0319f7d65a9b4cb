/*
 * Checks where the setup engine puts its setup and installer folders on disk, and how a local or
 * downloaded file name maps into the setup folder. Each fixture test gets its own scratch base,
 * calls SetSetupDirectory or SetMsiDirectory, and then compares the path stored in engine.folders
 * with an expected string and checks that the folder exists. The parameterised upgrade cases cover
 * when an existing Pavex4 folder is picked in place of the product name. The GetTargetFilePath
 * cases cover cutting the file name from paths with mixed separators and from URLs.
 */
#include "engine/SetupDirectories.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
class SetupDirectoryTest : public testing::Test
{
  protected:
    std::wstring Base() const { return base.Path(); }

    // Created fresh for each test, so a folder made by one test cannot look like an existing
    // install to another.
    ScratchFolder base;
    SetupEngine engine;
};

TEST_F(SetupDirectoryTest, CreatesProductAndInstallFolders)
{
    SetSetupDirectory(engine, Base(), L"Solmar");
    // The stored path is base, product name and Install joined by single backslashes, ending in a
    // backslash so file names can be appended directly.
    EXPECT_EQ(engine.folders.setup, Base() + L"\\Solmar\\Install\\");
    EXPECT_TRUE(IsDirectory(engine.folders.setup));

    // Again over the existing folders.
    SetSetupDirectory(engine, Base(), L"Solmar");
    // A second call over folders that already exist must give the same path and not fail on the
    // existing directories.
    EXPECT_EQ(engine.folders.setup, Base() + L"\\Solmar\\Install\\");
}

TEST_F(SetupDirectoryTest, BaseWithFinalBackslashGivesTheSamePath)
{
    SetSetupDirectory(engine, Base() + L"\\", L"Solmar");
    // A base that already ends in a backslash must not produce a doubled separator.
    EXPECT_EQ(engine.folders.setup, Base() + L"\\Solmar\\Install\\");
}

struct UpgradeCase
{
    bool previousFolder; // a Pavex4 folder exists in the base
    const wchar_t* product;
    // The folder name expected under the base; it differs from product only when the Pavex4 folder
    // is reused.
    const wchar_t* chosen;
};

void PrintTo(const UpgradeCase& c, std::ostream* os)
{
    *os << (c.previousFolder ? "Pavex4 folder, " : "no Pavex4 folder, ")
        << testing::PrintToString(std::wstring(c.product));
}

class SetupDirectoryUpgradeTest : public SetupDirectoryTest, public testing::WithParamInterface<UpgradeCase>
{
};

TEST_P(SetupDirectoryUpgradeTest, ReusesPavex4FolderOnlyForPavex5)
{
    const UpgradeCase& c = GetParam();
    if (c.previousFolder)
    {
        ASSERT_TRUE(::CreateDirectoryW((Base() + L"\\Pavex4").c_str(), nullptr));
    }

    SetSetupDirectory(engine, Base(), c.product);

    EXPECT_EQ(engine.folders.setup, Base() + L"\\" + c.chosen + L"\\Install\\");
    EXPECT_TRUE(IsDirectory(engine.folders.setup));
    // When another folder is reused, no folder named after the product may be created beside it.
    if (std::wstring(c.chosen) != c.product)
    {
        EXPECT_FALSE(FileExists(Base() + L"\\" + c.product));
    }
}

// Reuse needs all of these: the Pavex4 folder exists, and the product is exactly "Pavex5". The
// lower-case "pavex5" does not match, and another product ignores the folder.
INSTANTIATE_TEST_SUITE_P(Cases, SetupDirectoryUpgradeTest,
                         testing::Values(UpgradeCase{true, L"Pavex5", L"Pavex4"},
                                         UpgradeCase{false, L"Pavex5", L"Pavex5"},
                                         UpgradeCase{true, L"Solmar", L"Solmar"},
                                         UpgradeCase{true, L"pavex5", L"pavex5"}));

TEST_F(SetupDirectoryTest, Pavex4FileIsNotAnInstallToUpgrade)
{
    // A plain file with the folder's name does not count, so only a directory triggers the reuse.
    WriteEmptyFile(Base() + L"\\Pavex4");
    SetSetupDirectory(engine, Base(), L"Pavex5");
    EXPECT_EQ(engine.folders.setup, Base() + L"\\Pavex5\\Install\\");
}

TEST_F(SetupDirectoryTest, MsiDirectoryIsCreatedInTheSetupDirectory)
{
    // SetMsiDirectory appends Installers to folders.setup directly, so the setup path must already
    // end with a backslash.
    engine.folders.setup = Base() + L"\\";
    SetMsiDirectory(engine);
    EXPECT_EQ(engine.folders.installers, Base() + L"\\Installers\\");
    EXPECT_TRUE(IsDirectory(engine.folders.installers));

    // A second call over the existing Installers folder must leave it in place.
    SetMsiDirectory(engine);
    EXPECT_TRUE(IsDirectory(engine.folders.installers));
}

TEST_F(SetupDirectoryTest, MsiDirectoryThatCannotBeCreatedIsStillSet)
{
    // The parent folder does not exist, so creation fails, but the path is still stored and the
    // call does not stop on the failure.
    engine.folders.setup = Base() + L"\\missing\\";
    SetMsiDirectory(engine);
    EXPECT_EQ(engine.folders.installers, Base() + L"\\missing\\Installers\\");
    EXPECT_FALSE(FileExists(engine.folders.installers));
}

struct TargetCase
{
    const wchar_t* path;
    const wchar_t* target;
};

void PrintTo(const TargetCase& c, std::ostream* os)
{
    *os << testing::PrintToString(std::wstring(c.path));
}

class GetTargetFilePathTest : public testing::TestWithParam<TargetCase>
{
};

TEST_P(GetTargetFilePathTest, KeepsTheFileNameOnly)
{
    SetupEngine engine;
    engine.folders.setup = L"C:\\Users\\u\\AppData\\Local\\Solmar\\Install\\";
    // Everything up to the last slash or backslash is dropped, whichever kind comes last. A path
    // that ends in a separator yields an empty name, which leaves only the setup folder.
    EXPECT_EQ(GetTargetFilePath(engine, GetParam().path), engine.folders.setup + GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetTargetFilePathTest,
    testing::Values(TargetCase{L"D:\\Setup\\Pavex4DiscScript.tvxdat", L"Pavex4DiscScript.tvxdat"},
                    TargetCase{L"https://downloads.example/setup/web.tvxdat", L"web.tvxdat"},
                    TargetCase{L"a/b\\c.tvxdat", L"c.tvxdat"}, TargetCase{L"a\\b/c.tvxdat", L"c.tvxdat"},
                    TargetCase{L"plain.tvxdat", L"plain.tvxdat"}, TargetCase{L"D:\\folder\\", L""}));
} // namespace
