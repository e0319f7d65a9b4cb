#pragma once
// takeown.exe, which Wine lacks, placed into the system folder for one test and removed afterwards. The
// fixture appends its command line to the file named by PAVEX_TAKEOWN_RECORD and exits with
// PAVEX_TAKEOWN_EXIT_CODE (see TakeownFixture.cpp).

#include "SetupHarness.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

class TakeownInSystemFolder
{
  public:
    TakeownInSystemFolder()
    {
        wchar_t system[MAX_PATH] = {};
        SHGetFolderPathW(nullptr, CSIDL_SYSTEM, nullptr, SHGFP_TYPE_CURRENT, system);
        m_path = std::wstring(system) + L"\\takeown.exe";
        EXPECT_FALSE(std::filesystem::exists(m_path)) << "a takeown.exe is already there";
        std::error_code error;
        std::filesystem::copy_file(e2e::TakeownFixturePath(), m_path,
                                   std::filesystem::copy_options::overwrite_existing, error);
        EXPECT_FALSE(error) << error.message();
    }
    ~TakeownInSystemFolder()
    {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    TakeownInSystemFolder(const TakeownInSystemFolder&) = delete;
    TakeownInSystemFolder& operator=(const TakeownInSystemFolder&) = delete;

  private:
    std::wstring m_path;
};
