#include "engine/AtomicFile.h"

#include "platform/UniqueHandle.h"
#include "reporting/Errors.h"

#include <windows.h>

#include <algorithm>

namespace
{
// Deletes the temporary file unless it was moved into place.
class TempFileCleanup
{
  public:
    explicit TempFileCleanup(const std::wstring& path) : m_path(path) {}
    TempFileCleanup(const TempFileCleanup&) = delete;
    TempFileCleanup& operator=(const TempFileCleanup&) = delete;
    ~TempFileCleanup()
    {
        if (!m_committed)
            ::DeleteFileW(m_path.c_str());
    }
    void Commit() { m_committed = true; }

  private:
    const std::wstring& m_path;
    bool m_committed = false;
};

void WriteAll(HANDLE file, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0)
    {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 64u * 1024u * 1024u));
        DWORD written = 0;
        CHECK_LAST_ERROR(::WriteFile(file, bytes, chunk, &written, nullptr) && written == chunk);
        bytes += written;
        size -= written;
    }
}
} // namespace

std::wstring AtomicReplaceTempPath(const std::wstring& path)
{
    return path + L".saving";
}

void ReplaceFileAtomically(const std::wstring& path, const void* data, std::size_t size)
{
    const std::wstring tempPath = AtomicReplaceTempPath(path);
    TempFileCleanup cleanup(tempPath); // declared first: runs after the handle is closed
    UniqueFileHandle file(::CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    CHECK_LAST_ERROR(static_cast<bool>(file));
    WriteAll(file.Get(), data, size);
    CHECK_LAST_ERROR(::FlushFileBuffers(file.Get()) != FALSE);
    file.Reset();
    CHECK_LAST_ERROR(::MoveFileExW(tempPath.c_str(), path.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE);
    cleanup.Commit();
}
