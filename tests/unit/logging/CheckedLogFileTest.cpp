// The elevated copy's log file: any of the user's processes can aim the configured path elsewhere, so
// the copy appends only to an existing plain file at exactly that path, and otherwise logs nothing. (A
// file the user could not append to without elevation is refused too; Wine gives every file a
// descriptor that lets its user write, so UnelevatedAccessTest decides that on descriptors in memory.)
#include "LoggingFixture.h"

#include "platform/UniqueHandle.h"
#include "support/HostLink.h"

#include <filesystem>

namespace
{
constexpr char TargetBytes[] = "bytes of a file the copy must not touch\r\n";
constexpr wchar_t Entry[] = L"entry of the elevated copy";

class ElevatedCopyLog : public LoggingFixture
{
  protected:
    bool InitializeAsCopy() { return Initialize(true, true, LogFileTrust::ExistingPlainFileOnly); }

    // The configured log file, with one column so that every entry is its message alone.
    std::wstring ConfigureLogFile(const std::wstring& path)
    {
        UseLogFile(L"unused.log", {L"Message"});
        SetString(ProcessKey(), L"LogFilePath", path);
        return path;
    }

    static void WriteBytes(const std::wstring& path, const std::string& bytes)
    {
        UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file) << "cannot write " << testing::PrintToString(path);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    }

    static bool Exists(const std::wstring& path)
    {
        return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
};

TEST_F(ElevatedCopyLog, ConfiguredLogFileThatDoesNotExistIsNotCreated)
{
    const std::wstring path = ConfigureLogFile(Folder() + L"missing.log");

    EXPECT_FALSE(InitializeAsCopy());
    LOG_ERROR("Test", Entry);

    EXPECT_EQ(EnabledLogSeverities(), 0u);
    EXPECT_FALSE(Exists(path));
}

TEST_F(ElevatedCopyLog, DefaultLogFolderIsNotCreated)
{
    EXPECT_FALSE(InitializeAsCopy());
    LOG_ERROR("Test", Entry);

    EXPECT_FALSE(Exists(TempFolder() + (Subfolder() + 1)));
}

TEST_F(ElevatedCopyLog, PlainFileIsAppendedToAndNeverTruncated)
{
    const std::wstring path = ConfigureLogFile(Folder() + L"plain.log");
    WriteBytes(path, "earlier entry\r\n");

    ASSERT_TRUE(InitializeAsCopy()); // first writer of the file: its header is appended too
    LOG_ERROR("Test", Entry);

    const std::vector<std::string> lines = Lines(ReadFile(path));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "earlier entry");
    EXPECT_EQ(lines.back(), Narrow(Entry));
    EXPECT_NE(EnabledLogSeverities(), 0u);
}

// The configured name is a link, or a folder on the way is: the file behind it keeps its bytes.
struct LinkCase
{
    const char* name;
    bool folderLink;
};

void PrintTo(const LinkCase& linkCase, std::ostream* out)
{
    *out << linkCase.name;
}

class ElevatedCopyLogThroughLink : public ElevatedCopyLog, public testing::WithParamInterface<LinkCase>
{
};

TEST_P(ElevatedCopyLogThroughLink, TargetKeepsItsBytes)
{
    const std::wstring target = Folder() + L"target.log";
    WriteBytes(target, TargetBytes);
    const std::wstring linkName = L"log-link-" + std::to_wstring(GetCurrentProcessId());
    const bool folderLink = GetParam().folderLink;
    const HostLink link(linkName, folderLink ? Folder().substr(0, Folder().size() - 1) : target);
    ConfigureLogFile(folderLink ? link.Path() + L"\\target.log" : link.Path());

    EXPECT_FALSE(InitializeAsCopy());
    LOG_ERROR("Test", Entry);

    EXPECT_EQ(ReadFile(target), TargetBytes);
}

INSTANTIATE_TEST_SUITE_P(Links, ElevatedCopyLogThroughLink,
                         testing::Values(LinkCase{"FileLink", false}, LinkCase{"FolderLink", true}),
                         [](const testing::TestParamInfo<LinkCase>& info)
                         { return std::string(info.param.name); });

TEST_F(ElevatedCopyLog, FileReplacedByALinkAfterStartUpIsNotWritten)
{
    const std::wstring target = Folder() + L"target.log";
    WriteBytes(target, TargetBytes);
    CreateDirectoryW(kHostLinkRoot, nullptr);
    const std::wstring name = L"swapped-" + std::to_wstring(GetCurrentProcessId()) + L".log";
    const std::wstring path = ConfigureLogFile(kHostLinkRoot + name);
    WriteBytes(path, "");
    ASSERT_TRUE(InitializeAsCopy());
    ASSERT_TRUE(DeleteFileW(path.c_str()));

    {
        const HostLink link(name, target);
        LOG_ERROR("Test", Entry);
    }

    EXPECT_EQ(ReadFile(target), TargetBytes);
    EXPECT_EQ(EnabledLogSeverities(), 0u); // nothing more is tried
}

TEST_F(ElevatedCopyLog, FileWithASecondHardLinkIsNotWritten)
{
    const std::wstring target = Folder() + L"target.log";
    WriteBytes(target, TargetBytes);
    const std::wstring path = ConfigureLogFile(Folder() + L"hard-link.log");
    ASSERT_TRUE(CreateHardLinkW(path.c_str(), target.c_str(), nullptr)) << GetLastError();

    EXPECT_FALSE(InitializeAsCopy());
    LOG_ERROR("Test", Entry);

    EXPECT_EQ(ReadFile(target), TargetBytes);
}

TEST_F(ElevatedCopyLog, FolderAtTheLogPathIsNotWritten)
{
    const std::wstring path = ConfigureLogFile(Folder() + L"folder.log");
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));

    EXPECT_FALSE(InitializeAsCopy());
    LOG_ERROR("Test", Entry);

    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(path)));
}
} // namespace
