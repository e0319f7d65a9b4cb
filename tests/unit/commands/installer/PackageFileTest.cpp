#include "commands/installer/PackageFile.h"

#include "engine/SetupEngine.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
class PackageFileTest : public testing::Test
{
  protected:
    PackageFileTest()
    {
        CreateDirectoryW(m_scratch.File(L"Installers").c_str(), nullptr);
        m_engine.msiDirectory = m_scratch.File(L"Installers\\");
        m_engine.workingFolder = m_scratch.Path() + L"\\";
        WriteBytes(m_source, "package");
    }

    ScratchFolder m_scratch;
    SetupEngine m_engine;
    const std::wstring m_source = m_scratch.File(L"product.msi");
    const std::wstring m_copy = m_scratch.File(L"Installers\\product.msi");
};

TEST_F(PackageFileTest, CopiesIntoTheInstallersDirectoryOverAnOlderCopy)
{
    WriteBytes(m_copy, "older");
    EXPECT_EQ(CopyIntoInstallers(m_engine, m_source), m_copy);
    EXPECT_EQ(ReadBytes(m_copy), "package");
}

TEST_F(PackageFileTest, TheCopyItselfIsUsedInPlace)
{
    WriteBytes(m_copy, "in place");
    // Another spelling of the same file: still recognised by its file index.
    const std::wstring sameFile = m_scratch.File(L"Installers\\..\\Installers\\product.msi");
    EXPECT_EQ(CopyIntoInstallers(m_engine, sameFile), m_copy);
    EXPECT_EQ(ReadBytes(m_copy), "in place");
}

TEST_F(PackageFileTest, ALockedDestinationLeavesTheSource)
{
    WriteBytes(m_copy, "locked");
    const UniqueFileHandle lock(
        CreateFileW(m_copy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(lock);
    EXPECT_EQ(CopyIntoInstallers(m_engine, m_source), m_source);
}

TEST_F(PackageFileTest, TheHeldPackageCanBeReadButNotChangedOrReplaced)
{
    const UniqueFileHandle held = OpenReadOnlyShared(m_source);
    ASSERT_TRUE(held);
    EXPECT_EQ(ReadBytes(m_source), "package"); // Windows Installer still reads it
    const UniqueFileHandle writer(CreateFileW(m_source.c_str(), GENERIC_WRITE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_FALSE(writer);
    const std::wstring other = m_scratch.File(L"other.msi");
    WriteBytes(other, "other");
    EXPECT_FALSE(MoveFileExW(other.c_str(), m_source.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(DeleteFileW(m_source.c_str()));
}

TEST_F(PackageFileTest, PathsAreRelativeToTheWorkingFolderUnlessASpecialFolderStartsThem)
{
    std::wstring rendered;
    EXPECT_EQ(RenderPackagePath(m_engine, L"product.msi", rendered), m_source);
    EXPECT_EQ(RenderPackagePath(m_engine, L"%MsiDirectory%\\product.msi", rendered), m_copy);
    EXPECT_EQ(RenderPackagePath(m_engine, L"%Unknown%\\product.msi", rendered), std::nullopt);
    EXPECT_EQ(rendered, m_scratch.Path() + L"\\%Unknown%\\product.msi");
}
} // namespace
