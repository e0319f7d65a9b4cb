// The platform's one helper per file-system question: existence, the same-file test and path names.
#include "platform/FileExistence.h"
#include "platform/FileIdentity.h"
#include "platform/PathNames.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
// Each test gets a fresh scratch folder holding file.bin with content and an empty subfolder named
// folder.
class FileSystemHelpers : public testing::Test
{
  protected:
    FileSystemHelpers()
    {
        WriteBytes(m_file, "content");
        CreateDirectoryW(m_folder.c_str(), nullptr);
    }

    ScratchFolder m_scratch;
    // Declared after m_scratch, so it is built from a scratch folder that already exists.
    const std::wstring m_file = m_scratch.File(L"file.bin");
    const std::wstring m_folder = m_scratch.File(L"folder");
};

TEST_F(FileSystemHelpers, ExistenceTellsFilesFromFolders)
{
    struct Case
    {
        std::wstring path;
        bool exists;
        bool file;
        bool folder;
    };
    // Each path is checked by all three helpers. The drive root counts as a folder, and the empty
    // and wildcard paths count as neither a file nor a folder.
    const Case cases[] = {
        {m_file, true, true, false},
        {m_folder, true, false, true},
        {m_folder + L"\\", true, false, true}, // a folder with its final backslash
        {L"C:\\", true, false, true},
        {m_scratch.File(L"missing.bin"), false, false, false},
        {m_scratch.File(L"*.bin"), false, false, false}, // no wildcards
        {L"", false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.path));
        EXPECT_EQ(PathExists(c.path), c.exists);
        EXPECT_EQ(IsExistingFile(c.path), c.file);
        EXPECT_EQ(IsExistingFolder(c.path), c.folder);
    }
}

TEST_F(FileSystemHelpers, SameFileByIdentityWhateverTheSpelling)
{
    const std::wstring other = m_scratch.File(L"other.bin");
    WriteBytes(other, "content");
    EXPECT_TRUE(IsSameFile(m_file, m_file));
    // The ".." step and the different case still resolve to the same file identity.
    EXPECT_TRUE(IsSameFile(m_file, m_scratch.File(L"folder\\..\\FILE.BIN")));
    EXPECT_FALSE(IsSameFile(m_file, other)); // same bytes, another file
    EXPECT_FALSE(IsSameFile(m_file, m_scratch.File(L"missing.bin")));
    // Two missing paths are not the same file, even when they are spelled identically.
    EXPECT_FALSE(IsSameFile(m_scratch.File(L"missing.bin"), m_scratch.File(L"missing.bin")));
    EXPECT_TRUE(IsSameFile(m_folder, m_folder + L"\\"));
}

TEST_F(FileSystemHelpers, SameFileWhileAWriterHoldsIt)
{
    // Share mode 0 opens the file exclusively, and identity must still be readable by path while
    // this handle is held.
    const UniqueFileHandle writer(CreateFileW(m_file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(writer);
    EXPECT_TRUE(IsSameFile(m_file, m_file));
    EXPECT_EQ(IdentityOfFile(writer.Get()), IdentityOfPath(m_file));
}

TEST(PathNames, TheProgramsOwnPathAndAModulesPath)
{
    wchar_t expected[4096] = {};
    ASSERT_NE(GetModuleFileNameW(nullptr, expected, 4096), 0u);
    EXPECT_EQ(ProgramPath(), expected);
    EXPECT_EQ(ModuleFilePath(nullptr), expected);
    const std::wstring kernel = ModuleFilePath(GetModuleHandleW(L"kernel32.dll"));
    // 13 is the length of "\kernel32.dll", and the suffix is compared case-insensitively (TRUE).
    ASSERT_GE(kernel.size(), 13u);
    EXPECT_EQ(CompareStringOrdinal(kernel.c_str() + kernel.size() - 13, 13, L"\\kernel32.dll", 13, TRUE),
              CSTR_EQUAL);
}

TEST(PathNames, FullPathNameResolvesAndKeepsLongPaths)
{
    wchar_t current[MAX_PATH] = {};
    ASSERT_NE(GetCurrentDirectoryW(MAX_PATH, current), 0u);
    std::wstring base = current;
    // GetCurrentDirectoryW ends in a backslash only at a root such as "C:\", so one is added only
    // when it is missing.
    if (base.back() != L'\\')
        base += L'\\';
    EXPECT_EQ(FullPathName(L"a\\..\\b.txt"), base + L"b.txt");
    EXPECT_EQ(FullPathName(L"C:\\x\\.\\y"), L"C:\\x\\y");
    // Each part is 300 characters, which is longer than MAX_PATH, so the check shows the result is
    // not cut at that limit.
    const std::wstring longPath = L"C:\\" + std::wstring(300, L'n') + L"\\" + std::wstring(300, L'm');
    EXPECT_EQ(FullPathName(longPath), longPath);
}
} // namespace
