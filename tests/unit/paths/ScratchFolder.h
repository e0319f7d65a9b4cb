/*
 * Creates a folder of its own in the temporary folder, named from the process id and a counter,
 * and deletes it with everything in it when the object is destroyed. Copying is deleted, so a
 * single object owns the removal. The free helpers test attributes and create an empty file.
 */
#pragma once
// A fresh folder under the temporary folder, removed with everything in it at the end of the test.

#include "platform/UniqueHandle.h"

#include <windows.h>

#include <filesystem>
#include <string>

class ScratchFolder
{
  public:
    ScratchFolder()
    {
        // Shared by every instance in the process: the first folder ends in "-1", the next in
        // "-2".
        static int counter = 0;
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        m_path = std::wstring(temp) + L"pavex-paths-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                 std::to_wstring(++counter);
        // Clears out a leftover folder of the same name from an earlier process that had the same
        // id.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder()
    {
        // The non-throwing overload keeps the destructor from throwing.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    // No final backslash.
    const std::wstring& Path() const { return m_path; }

  private:
    std::wstring m_path;
};

inline bool IsDirectory(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, including the directory bit, so it must be ruled
    // out first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

inline bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline void WriteEmptyFile(const std::wstring& path)
{
    // CREATE_ALWAYS truncates an existing file to zero bytes, and the handle is closed when it
    // goes out of scope.
    const UniqueFileHandle file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
}
