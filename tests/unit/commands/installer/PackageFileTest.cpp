/*
 * Tests CopyIntoInstallers, which copies a package into the engine's installers folder and returns
 * the path to install from: the copy when it could be written, the source otherwise. Each test
 * works in a scratch folder holding an Installers subfolder and a small source package, and no
 * file named after the copy with .copying added may remain afterwards. The cases cover links at
 * the copy's name or on the folder's path, a source that already is the copy, a locked
 * destination, OpenReadOnlyShared on the result, and RenderPackagePath.
 */
#include "commands/installer/PackageFile.h"

#include "engine/SetupEngine.h"
#include "support/HostLink.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
class PackageFileTest : public testing::Test
{
  protected:
    // Both folder paths end in a backslash. The source starts with the bytes "package", which
    // several tests expect to find in the copy.
    PackageFileTest()
    {
        CreateDirectoryW(m_scratch.File(L"Installers").c_str(), nullptr);
        m_engine.folders.installers = m_scratch.File(L"Installers\\");
        m_engine.folders.working = m_scratch.Path() + L"\\";
        WriteBytes(m_source, "package");
    }

    ScratchFolder m_scratch;
    SetupEngine m_engine;
    const std::wstring m_source = m_scratch.File(L"product.msi");
    const std::wstring m_copy = m_scratch.File(L"Installers\\product.msi");
};

TEST_F(PackageFileTest, CopiesIntoTheInstallersDirectoryOverAnOlderCopy)
{
    // Larger than one chunk of the copy, and not a multiple of it.
    std::string package(5 * 1024 * 1024 / 2 + 3, '\0');
    // Each byte's value depends on its position, so a chunk written twice or out of place would
    // not match.
    for (size_t i = 0; i < package.size(); ++i)
        package[i] = static_cast<char>(i * 7 + i / 4096);
    WriteBytes(m_source, package);
    WriteBytes(m_copy, "older");
    EXPECT_EQ(CopyIntoInstallers(m_engine, m_source), m_copy);
    EXPECT_EQ(ReadBytes(m_copy), package);
    EXPECT_FALSE(FileExists(m_copy + L".copying"));
}

// Links another process planted where an elevated copy writes the package: the package's bytes go
// nowhere but into the installers folder.
TEST_F(PackageFileTest, ALinkAtThePackagesNameIsReplacedAndItsTargetKeepsItsBytes)
{
    const std::wstring victim = m_scratch.File(L"victim.txt");
    WriteBytes(victim, "victim");
    // The link stands at the copy's path and points at victim; the copy must replace the link
    // rather than write through it.
    const HostLink link = HostLink::At(m_copy, victim);

    EXPECT_EQ(CopyIntoInstallers(m_engine, m_source), m_copy);

    EXPECT_EQ(ReadBytes(victim), "victim");
    EXPECT_EQ(ReadBytes(m_copy), "package");
    EXPECT_FALSE(FileExists(m_copy + L".copying"));
}

TEST_F(PackageFileTest, AnInstallersFolderThatIsALinkFailsTheCopyAndItsTargetGetsNothing)
{
    const std::wstring elsewhere = m_scratch.File(L"elsewhere");
    ASSERT_TRUE(CreateDirectoryW(elsewhere.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(m_scratch.File(L"elsewhere\\Installers").c_str(), nullptr));
    struct Case
    {
        const char* name;
        const wchar_t* installers;
    };
    // The link is either the installers folder itself or a folder on its path; in both cases the
    // copy fails.
    const Case cases[] = {{"the folder", L"linked\\"}, {"a folder on the path", L"linked\\Installers\\"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const HostLink link = HostLink::At(m_scratch.File(L"linked"), elsewhere);
        m_engine.folders.installers = m_scratch.File(c.installers);

        EXPECT_EQ(CopyIntoInstallers(m_engine, m_source), m_source); // installed from where it is

        // Neither the link's target nor its Installers subfolder may receive the package or its
        // temporary file.
        EXPECT_FALSE(FileExists(m_scratch.File(L"elsewhere\\product.msi")));
        EXPECT_FALSE(FileExists(m_scratch.File(L"elsewhere\\product.msi.copying")));
        EXPECT_FALSE(FileExists(m_scratch.File(L"elsewhere\\Installers\\product.msi")));
        EXPECT_FALSE(FileExists(m_scratch.File(L"elsewhere\\Installers\\product.msi.copying")));
    }
}

TEST_F(PackageFileTest, TheCopyItselfIsUsedInPlace)
{
    WriteBytes(m_copy, "in place");
    // Another spelling of the same file: still recognised by its file index.
    const std::wstring sameFile = m_scratch.File(L"Installers\\..\\Installers\\product.msi");
    // A different spelling of the destination still returns the copy and leaves its bytes
    // unchanged, so the file is not copied onto itself.
    EXPECT_EQ(CopyIntoInstallers(m_engine, sameFile), m_copy);
    EXPECT_EQ(ReadBytes(m_copy), "in place");
}

TEST_F(PackageFileTest, ALockedDestinationLeavesTheSource)
{
    WriteBytes(m_copy, "locked");
    // A share mode of 0 holds the file exclusively, so it cannot be replaced and the source path
    // is returned.
    const UniqueFileHandle lock(
        CreateFileW(m_copy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(lock);
    EXPECT_EQ(CopyIntoInstallers(m_engine, m_source), m_source);
}

TEST_F(PackageFileTest, TheHeldCopyCanBeReadButNotChangedOrReplaced)
{
    ASSERT_EQ(CopyIntoInstallers(m_engine, m_source), m_copy);
    // While this handle is open, reading still works, but opening for write, replacing by move and
    // deleting all fail.
    const UniqueFileHandle held = OpenReadOnlyShared(m_copy);
    ASSERT_TRUE(held);
    EXPECT_EQ(ReadBytes(m_copy), "package"); // Windows Installer still reads it
    const UniqueFileHandle writer(CreateFileW(m_copy.c_str(), GENERIC_WRITE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_FALSE(writer);
    const std::wstring other = m_scratch.File(L"other.msi");
    WriteBytes(other, "other");
    EXPECT_FALSE(MoveFileExW(other.c_str(), m_copy.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(DeleteFileW(m_copy.c_str()));
}

TEST_F(PackageFileTest, PathsAreRelativeToTheWorkingFolderUnlessASpecialFolderStartsThem)
{
    std::wstring rendered;
    EXPECT_EQ(RenderPackagePath(m_engine, L"product.msi", rendered), m_source);
    EXPECT_EQ(RenderPackagePath(m_engine, L"%MsiDirectory%\\product.msi", rendered), m_copy);
    // An unknown special folder yields no path, yet rendered still holds the text joined to the
    // working folder, as the next line checks.
    EXPECT_EQ(RenderPackagePath(m_engine, L"%Unknown%\\product.msi", rendered), std::nullopt);
    EXPECT_EQ(rendered, m_scratch.Path() + L"\\%Unknown%\\product.msi");
}
} // namespace
