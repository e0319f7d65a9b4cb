// Start-up refusals: a Windows older than the supported one, and a user without a Documents folder.
// Both end the process before any script is read.
#include "RunRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Wine's per-program settings for PavexSetup.exe, removed again when the object goes.
class WineProgramSetting
{
  public:
    WineProgramSetting(const std::wstring& name, const std::wstring& value)
    {
        e2e::SetUserString(kKey, name, value);
    }
    ~WineProgramSetting() { e2e::DeleteUserKey(kKey); }
    WineProgramSetting(const WineProgramSetting&) = delete;
    WineProgramSetting& operator=(const WineProgramSetting&) = delete;

  private:
    static constexpr wchar_t kKey[] = L"Software\\Wine\\AppDefaults\\PavexSetup.exe";
};

// A value under HKEY_CURRENT_USER that a test changes, put back as it was (type and bytes), or deleted
// again when there was none.
class KeptUserValue
{
  public:
    KeptUserValue(std::wstring subKey, std::wstring name)
        : m_subKey(std::move(subKey)), m_name(std::move(name))
    {
        DWORD size = 0;
        const LSTATUS probe = RegGetValueW(HKEY_CURRENT_USER, m_subKey.c_str(), m_name.c_str(),
                                           RRF_RT_ANY | RRF_NOEXPAND, &m_type, nullptr, &size);
        if (probe == ERROR_FILE_NOT_FOUND)
        {
            m_kept = true; // nothing to keep: the value goes again
            return;
        }
        if (probe != ERROR_SUCCESS)
            return;
        m_bytes.resize(size);
        m_kept = RegGetValueW(HKEY_CURRENT_USER, m_subKey.c_str(), m_name.c_str(), RRF_RT_ANY | RRF_NOEXPAND,
                              &m_type, m_bytes.data(), &size) == ERROR_SUCCESS;
        m_bytes.resize(size);
        m_existed = m_kept;
    }
    ~KeptUserValue()
    {
        if (m_existed)
            RegSetKeyValueW(HKEY_CURRENT_USER, m_subKey.c_str(), m_name.c_str(), m_type, m_bytes.data(),
                            static_cast<DWORD>(m_bytes.size()));
        else if (m_kept)
            RegDeleteKeyValueW(HKEY_CURRENT_USER, m_subKey.c_str(), m_name.c_str());
    }
    KeptUserValue(const KeptUserValue&) = delete;
    KeptUserValue& operator=(const KeptUserValue&) = delete;

    bool Kept() const { return m_kept; }
    const std::wstring& SubKey() const { return m_subKey; }
    const std::wstring& Name() const { return m_name; }

  private:
    std::wstring m_subKey;
    std::wstring m_name;
    bool m_existed = false;
    DWORD m_type = REG_NONE;
    std::vector<BYTE> m_bytes;
    bool m_kept = false;
};

struct OlderWindowsCase
{
    const wchar_t* wineVersion;
    const wchar_t* logged;
};

void PrintTo(const OlderWindowsCase& c, std::ostream* out)
{
    *out << e2e::Narrow(c.wineVersion);
}

// Each version runs the program once, as a test of its own with its own time bound.
class StartupOnOlderWindows : public testing::TestWithParam<OlderWindowsCase>
{
};

TEST_P(StartupOnOlderWindows, IsRefused)
{
    const OlderWindowsCase& c = GetParam();
    e2e::Sandbox sandbox(L"StartupOldWindows");
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(e2e::kDiscScript, {L"#never"});
    const WineProgramSetting version(L"Version", c.wineVersion);

    const std::wstring text = L"Solmar requires Windows to be fully updated. Please install system updates.";
    e2e::RunOptions options;
    options.responses = {ui::PressOn(text, IDOK)};
    const e2e::RunResult result = sandbox.Run(options);

    EXPECT_TRUE(e2e::EndedWith(result, 2));
    ASSERT_EQ(result.dialogs.size(), 1u);
    EXPECT_EQ(result.dialogs[0].caption, L"Solmar Setup");
    EXPECT_EQ(result.dialogs[0].text, text);
    EXPECT_TRUE(e2e::LogHas(sandbox, c.logged));
    EXPECT_TRUE(e2e::LogHas(sandbox, L"The OS did not pass the VerifyVersionInfo test."));
    EXPECT_EQ(e2e::Occurrences(sandbox.ReadLog(), L"Initializing with command line"), 0u);
    EXPECT_EQ(e2e::JournalFiles(), std::vector<std::wstring>{});
}

INSTANTIATE_TEST_SUITE_P(
    Versions, StartupOnOlderWindows,
    testing::Values(OlderWindowsCase{L"win7", L"Current OS version: Major Version 6, Minor Version 1"},
                    OlderWindowsCase{L"win81", L"Current OS version: Major Version 6, Minor Version 3"}),
    [](const testing::TestParamInfo<OlderWindowsCase>& info) { return e2e::Narrow(info.param.wineVersion); });

// The Documents folder is where the user's files go: without it the setup cannot serve this user now,
// and the caller is told to try again later.
TEST(Startup, NoDocumentsFolderAsksForARetry)
{
    e2e::Sandbox sandbox(L"StartupNoDocuments");
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(e2e::kDiscScript, {L"#never"});
    // Shell32 caches the folder it finds under Shell Folders: that is put back too.
    const std::wstring explorer = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
    const KeptUserValue documents(explorer + L"User Shell Folders", L"Personal");
    const KeptUserValue cachedDocuments(explorer + L"Shell Folders", L"Personal");
    ASSERT_TRUE(documents.Kept());
    e2e::SetUserString(documents.SubKey(), documents.Name(), L"Q:\\no-such-drive\\Documents");

    const std::wstring text = L"The selected user does not have sufficient privileges to complete the setup. "
                              L"Please choose Administrator from the Run As\u2026 dialog.";
    e2e::RunOptions options;
    options.responses = {ui::PressOn(text, IDOK)};
    const e2e::RunResult result = sandbox.Run(options);

    EXPECT_TRUE(e2e::EndedWith(result, 1));
    ASSERT_EQ(result.dialogs.size(), 1u);
    EXPECT_EQ(result.dialogs[0].caption, L"Solmar Setup");
    EXPECT_EQ(result.dialogs[0].text, text);
    // The log was written, and ends before the command line is read.
    EXPECT_TRUE(e2e::LogHas(sandbox, L"Initializing module (version"));
    EXPECT_EQ(e2e::Occurrences(sandbox.ReadLog(), L"Initializing with command line"), 0u);
    EXPECT_EQ(e2e::JournalFiles(), std::vector<std::wstring>{});
}

} // namespace
