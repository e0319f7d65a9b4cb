// Links planted by another process where a journal is saved: at the file's name, at the temporary file's
// name, as the folder or as a folder on its path. The save never writes or removes through one; a link
// at the file's name is replaced by the saved file, every other one makes the save fail.
#include "support/HostLink.h"
#include "support/ScratchFolder.h"

#include "engine/AtomicFile.h"

#include <comdef.h>
#include <gtest/gtest.h>

#include <string>

namespace
{
class AtomicFileLinks : public testing::Test
{
  protected:
    AtomicFileLinks()
    {
        WriteBytes(Victim(), "victim");
        ::CreateDirectoryW(m_folder.File(L"real").c_str(), nullptr);
        ::CreateDirectoryW(m_folder.File(L"real\\sub").c_str(), nullptr);
        ::CreateDirectoryW(m_folder.File(L"journals").c_str(), nullptr);
    }
    std::wstring Victim() const { return m_folder.File(L"victim.txt"); }
    static void Save(const std::wstring& path, const std::string& bytes)
    {
        ReplaceFileAtomically(path, bytes.data(), bytes.size());
    }

    ScratchFolder m_folder;
};

TEST_F(AtomicFileLinks, ALinkAtTheFilesNameIsReplacedAndItsTargetKeepsItsBytes)
{
    const std::wstring journal = m_folder.File(L"journals\\j.tvxdat");
    const HostLink link = HostLink::At(journal, Victim());

    Save(journal, "saved");

    EXPECT_EQ(ReadBytes(Victim()), "victim");
    EXPECT_EQ(ReadBytes(journal), "saved");
    EXPECT_FALSE(FileExists(AtomicReplaceTempPath(journal)));
}

TEST_F(AtomicFileLinks, ALinkAtTheTemporaryNameFailsTheSaveAndIsLeftAlone)
{
    const std::wstring journal = m_folder.File(L"journals\\j.tvxdat");
    WriteBytes(journal, "old");
    const HostLink link = HostLink::At(AtomicReplaceTempPath(journal), Victim());

    EXPECT_THROW(Save(journal, "saved"), _com_error);

    EXPECT_EQ(ReadBytes(Victim()), "victim");
    EXPECT_EQ(ReadBytes(journal), "old");
}

TEST_F(AtomicFileLinks, AHardLinkAtTheTemporaryNameFailsTheSaveAndIsLeftAlone)
{
    const std::wstring journal = m_folder.File(L"journals\\j.tvxdat");
    ASSERT_TRUE(::CreateHardLinkW(AtomicReplaceTempPath(journal).c_str(), Victim().c_str(), nullptr));

    EXPECT_THROW(Save(journal, "saved"), _com_error);

    EXPECT_EQ(ReadBytes(Victim()), "victim");
    EXPECT_EQ(ReadBytes(AtomicReplaceTempPath(journal)), "victim");
    EXPECT_FALSE(FileExists(journal));
}

// The folder, or a folder on its path, is a link to a folder the saving process could write to.
TEST_F(AtomicFileLinks, AFolderThatIsALinkFailsTheSaveAndNothingIsCreatedInItsTarget)
{
    struct Case
    {
        const char* name;
        const wchar_t* journal;
    };
    const Case cases[] = {{"the folder", L"linked\\j.tvxdat"},
                          {"a folder on the path", L"linked\\sub\\j.tvxdat"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const HostLink link = HostLink::At(m_folder.File(L"linked"), m_folder.File(L"real"));

        EXPECT_THROW(Save(m_folder.File(c.journal), "saved"), _com_error);

        EXPECT_FALSE(FileExists(m_folder.File(L"real\\j.tvxdat")));
        EXPECT_FALSE(FileExists(m_folder.File(L"real\\j.tvxdat.saving")));
        EXPECT_FALSE(FileExists(m_folder.File(L"real\\sub\\j.tvxdat")));
        EXPECT_FALSE(FileExists(m_folder.File(L"real\\sub\\j.tvxdat.saving")));
    }
}

TEST(AtomicFile, AStaleTemporaryFileIsReplaced)
{
    const ScratchFolder folder;
    const std::wstring journal = folder.File(L"j.tvxdat");
    WriteBytes(AtomicReplaceTempPath(journal), "left by a crash");
    ReplaceFileAtomically(journal, "saved", 5);
    EXPECT_EQ(ReadBytes(journal), "saved");
    EXPECT_FALSE(FileExists(AtomicReplaceTempPath(journal)));
}
} // namespace
