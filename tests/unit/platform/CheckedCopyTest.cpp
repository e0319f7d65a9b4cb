// A file copied into a folder where another process may plant links: at the file's name, at the
// temporary name, or as the folder. The copy never writes through one; a link at the name is replaced.
#include "support/HostLink.h"
#include "support/ScratchFolder.h"

#include "platform/CheckedCopy.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
struct LinkCase
{
    const char* name;
    const wchar_t* linkAt; // in the scratch folder
    bool linkIsFolder;     // the link points to the folder "elsewhere", else to the victim file
    const wchar_t* into;   // the folder copied into
    bool copied;
};

void PrintTo(const LinkCase& c, std::ostream* out)
{
    *out << c.name;
}

class CheckedCopyLinks : public testing::TestWithParam<LinkCase>
{
  protected:
    CheckedCopyLinks()
    {
        ::CreateDirectoryW(m_folder.File(L"into").c_str(), nullptr);
        ::CreateDirectoryW(m_folder.File(L"elsewhere").c_str(), nullptr);
        WriteBytes(Victim(), "victim");
        WriteBytes(m_folder.File(L"source.bin"), "payload");
    }
    std::wstring Victim() const { return m_folder.File(L"elsewhere\\source.bin"); }

    ScratchFolder m_folder;
};

TEST_P(CheckedCopyLinks, NeverWritesThroughALink)
{
    const LinkCase& c = GetParam();
    const HostLink link =
        HostLink::At(m_folder.File(c.linkAt), c.linkIsFolder ? m_folder.File(L"elsewhere") : Victim());

    const DWORD error =
        CopyIntoCheckedFolder(m_folder.File(L"source.bin"), m_folder.File(c.into), L"source.bin");

    EXPECT_EQ(error == 0, c.copied) << error;
    EXPECT_EQ(ReadBytes(Victim()), "victim");
    if (c.copied)
    {
        EXPECT_EQ(ReadBytes(m_folder.File(std::wstring(c.into) + L"\\source.bin")), "payload");
        EXPECT_FALSE(FileExists(m_folder.File(std::wstring(c.into) + L"\\source.bin.copying")));
    }
}

INSTANTIATE_TEST_SUITE_P(Links, CheckedCopyLinks,
                         testing::Values(LinkCase{"ALinkBesideIt", L"beside.bin", false, L"into", true},
                                         LinkCase{"AtTheName", L"into\\source.bin", false, L"into", true},
                                         LinkCase{"AtTheTemporaryName", L"into\\source.bin.copying", false,
                                                  L"into", false},
                                         LinkCase{"AsTheFolder", L"linked", true, L"linked", false}),
                         [](const testing::TestParamInfo<LinkCase>& info)
                         { return std::string(info.param.name); });

TEST(CheckedCopy, AMissingSourceCopiesNothing)
{
    ScratchFolder folder;
    EXPECT_EQ(CopyIntoCheckedFolder(folder.File(L"missing.bin"), folder.Path(), L"missing.bin"),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(FileExists(folder.File(L"missing.bin")));
}
} // namespace
