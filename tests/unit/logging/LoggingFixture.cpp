/*
 * Gives each logging test its own configuration key under HKEY_CURRENT_USER and its own scratch
 * folder, and resets the logging library before and after each test. SetUp builds the unique names
 * and creates the folder. Tests then write configuration through the static registry helpers,
 * usually via UseLogFile, and call Initialize, which passes the base key and the subfolder to
 * InitializeLoggingFromKey. TearDown shuts logging down before it deletes the key tree and every
 * path queued in m_removeLater. ReadFile, Lines and Narrow turn a written log back into narrow
 * lines that tests compare.
 */
#include "LoggingFixture.h"

#include "platform/UniqueHandle.h"

#include <fstream>
#include <iterator>

namespace
{
const std::wstring ScratchRoot = L"Software\\PavexTests";

std::wstring Unique(const wchar_t* prefix)
{
    // Appends the process id and tick count, so prefix "Logging-" with pid 4120 and tick 98765
    // gives "Logging-4120-98765". The different prefixes keep the key, folder and subfolder names
    // apart even when all three are made in the same tick.
    return prefix + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount());
}
} // namespace

void LoggingFixture::SetUp()
{
    ResetLoggingForTests();
    m_baseKey = ScratchRoot + L"\\" + Unique(L"Logging-");
    m_folder = TempFolder() + Unique(L"PavexLoggingTest-") + L"\\";
    // ASSERT_TRUE returns from SetUp on failure, so the folder is queued for removal only once it
    // exists.
    ASSERT_TRUE(CreateDirectoryW(m_folder.c_str(), nullptr));
    m_removeLater.push_back(m_folder);
    // Begins and ends with a backslash and is relative to whichever base folder logging picks. It
    // is not created here.
    m_subfolder = L"\\" + Unique(L"PavexLogs-") + L"\\";
}

void LoggingFixture::TearDown()
{
    // Logging is shut down first, before its key and folders are deleted from under it.
    ShutdownLogging();
    ResetLoggingForTests();
    RegDeleteTreeW(HKEY_CURRENT_USER, m_baseKey.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, ScratchRoot.c_str()); // only when no other test still uses it
    // Uses the non-throwing remove_all overload and ignores its errors, so one undeletable path
    // neither throws out of TearDown nor stops the remaining removals.
    std::error_code ignored;
    for (const auto& path : m_removeLater)
        std::filesystem::remove_all(path, ignored);
}

bool LoggingFixture::Initialize(bool enableByDefault, bool useTempFolderByDefault, LogFileTrust trust)
{
    return InitializeLoggingFromKey(m_baseKey, GetModuleHandleW(nullptr), enableByDefault,
                                    useTempFolderByDefault, m_subfolder.c_str(), trust);
}

std::wstring LoggingFixture::ProcessPath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

std::wstring LoggingFixture::ProcessName()
{
    const std::wstring path = ProcessPath();
    // When there is no backslash, npos + 1 wraps to 0 and the whole path is kept. "C:\t\Tests.exe"
    // gives "Tests.exe", which ProcessKey appends to the base key.
    return path.substr(path.find_last_of(L'\\') + 1);
}

std::wstring LoggingFixture::TempFolder()
{
    wchar_t path[MAX_PATH + 1] = {};
    // GetTempPathW returns a path that ends in a backslash, so SetUp appends the folder name
    // directly.
    GetTempPathW(MAX_PATH + 1, path);
    return path;
}

void LoggingFixture::SetValue(const std::wstring& key, const wchar_t* name, DWORD type, const void* data,
                              DWORD size)
{
    UniqueRegKey handle;
    // ASSERT_EQ returns only from this helper, not from the calling test, so the test keeps
    // running after a failed create.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, handle.Put(),
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(handle.Get(), name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
}

void LoggingFixture::SetDword(const std::wstring& key, const wchar_t* name, DWORD value)
{
    SetValue(key, name, REG_DWORD, &value, sizeof(value));
}

void LoggingFixture::SetString(const std::wstring& key, const wchar_t* name, const std::wstring& value)
{
    // The size is in bytes and includes the terminator, so "abc" gives (3 + 1) * 2 = 8.
    SetValue(key, name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void LoggingFixture::CreateKey(const std::wstring& key)
{
    UniqueRegKey handle;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, handle.Put(),
                              nullptr),
              ERROR_SUCCESS);
}

bool LoggingFixture::KeyExists(const std::wstring& key)
{
    UniqueRegKey handle;
    return RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, handle.Put()) == ERROR_SUCCESS;
}

std::optional<DWORD> LoggingFixture::GetDword(const std::wstring& key, const wchar_t* name)
{
    DWORD value = 0;
    // Goes in as the buffer size and comes back as the number of bytes written.
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

bool LoggingFixture::ValueExists(const std::wstring& key, const wchar_t* name)
{
    // Null type and data pointers with RRF_RT_ANY only test whether the value is present, whatever
    // its type.
    return RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_ANY, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
}

std::wstring LoggingFixture::UseLogFile(const std::wstring& fileName,
                                        const std::vector<std::wstring>& columns)
{
    const std::wstring path = m_folder + fileName;
    // Columns are stored as values named from "1" upward, so {"A", "B"} becomes "1"="A" and
    // "2"="B".
    SetString(ProcessKey(), L"LogFilePath", path);
    CreateKey(ProcessKey() + L"\\Columns");
    for (std::size_t i = 0; i < columns.size(); ++i)
        SetString(ProcessKey() + L"\\Columns", std::to_wstring(i + 1).c_str(), columns[i]);
    return path;
}

std::string LoggingFixture::ReadFile(const std::wstring& path)
{
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    // Binary mode keeps CR LF intact so that Lines can split on it.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> LoggingFixture::Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\r\nb\r\n" gives "a" and "b", with no empty line after the final CR LF. Empty text gives
    // no lines, and a bare "\n" is not a split point.
    while (start < text.size())
    {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
        {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string LoggingFixture::Narrow(const std::wstring& ascii)
{
    // Each wchar_t is cut to a char, so the result is meaningful only for ASCII text.
    return std::string(ascii.begin(), ascii.end());
}
