#pragma once
// A scratch logging configuration under HKCU\Software\PavexTests, a scratch folder for log files,
// and a fresh logging library for every test; all of it removed afterwards.

#include "logging/Log.h"
#include "logging/Logging.h"
#include "logging/LoggingSetup.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class LoggingFixture : public ::testing::Test
{
  public:
    void SetUp() override;
    void TearDown() override;

    // InitializeLoggingFromKey with the scratch base key and the executable as module.
    bool Initialize(bool enableByDefault = true, bool useTempFolderByDefault = true,
                    LogFileTrust trust = LogFileTrust::AsConfigured);
    // A log subfolder "\<unique>\" for the temporary or application data folder; removed afterwards.
    const wchar_t* Subfolder() const { return m_subfolder.c_str(); }

    const std::wstring& BaseKey() const { return m_baseKey; }
    std::wstring ProcessKey() const { return m_baseKey + L"\\" + ProcessName(); }
    static std::wstring ProcessName();
    static std::wstring ProcessPath();

    static void SetDword(const std::wstring& key, const wchar_t* name, DWORD value);
    static void SetString(const std::wstring& key, const wchar_t* name, const std::wstring& value);
    static void SetValue(const std::wstring& key, const wchar_t* name, DWORD type, const void* data,
                         DWORD size);
    static void CreateKey(const std::wstring& key);
    static bool KeyExists(const std::wstring& key);
    static std::optional<DWORD> GetDword(const std::wstring& key, const wchar_t* name);
    static bool ValueExists(const std::wstring& key, const wchar_t* name);

    // Log file and columns in the scratch folder: the common set-up of tests about entries.
    std::wstring UseLogFile(const std::wstring& fileName, const std::vector<std::wstring>& columns);

    static std::string ReadFile(const std::wstring& path);
    static std::vector<std::string> Lines(const std::string& text); // split at CR LF, ends dropped
    static std::string Narrow(const std::wstring& ascii);

    const std::wstring& Folder() const { return m_folder; }
    static std::wstring TempFolder();
    void RemoveLater(const std::filesystem::path& path) { m_removeLater.push_back(path); }

  private:
    std::wstring m_baseKey;
    std::wstring m_folder; // scratch folder, ends in a backslash
    std::wstring m_subfolder;
    std::vector<std::filesystem::path> m_removeLater;
};
