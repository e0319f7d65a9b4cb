/*
 * Gives each test a new folder under the system temp folder and deletes it, with everything in it,
 * when the object is destroyed. Small helpers write, read and test files by wide path. The folder
 * name joins the process id, a per-process counter and the tick count, so separate processes and
 * repeated objects get different folders. JournalBytes builds the byte-order-marked UTF-16 LE text
 * with CR LF line ends that script files are compared against.
 */
#pragma once
// A fresh folder under the temp folder for one test, removed with everything in it afterwards.

#include <windows.h>

#include <string>
#include <vector>

class TempFolder
{
  public:
    TempFolder()
    {
        // Shared by every instance in the process, so two folders made within one tick still get
        // different names.
        static int counter = 0;
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        m_path = std::wstring(temp) + L"pavex-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                 std::to_wstring(++counter) + L"-" + std::to_wstring(::GetTickCount()) + L"\\";
        ::CreateDirectoryW(m_path.c_str(), nullptr);
    }
    // Copying is disabled because each copy's destructor would delete the same tree.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() { RemoveTree(m_path); }

    // The folder, ending with a backslash.
    const std::wstring& Path() const { return m_path; }
    std::wstring File(const std::wstring& name) const { return m_path + name; }

  private:
    // The folder must end with a backslash, since "*" and child names are appended directly.
    // Subfolders are emptied first because RemoveDirectoryW removes only empty folders.
    static void RemoveTree(const std::wstring& folder)
    {
        WIN32_FIND_DATAW data{};
        const HANDLE find = ::FindFirstFileW((folder + L"*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE)
        {
            do
            {
                const std::wstring name = data.cFileName;
                // The search lists the . and .. entries, which would otherwise recurse into the
                // folder itself and its parent.
                if (name == L"." || name == L"..")
                    continue;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(folder + name + L"\\");
                else
                    ::DeleteFileW((folder + name).c_str());
            } while (::FindNextFileW(find, &data));
            ::FindClose(find);
        }
        ::RemoveDirectoryW(folder.c_str());
    }

    std::wstring m_path;
};

inline void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    // CREATE_ALWAYS truncates an existing file, so afterwards the file holds exactly these bytes.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

inline std::string ReadBytes(const std::wstring& path)
{
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // The "<missing>" sentinel makes a nonexistent file show up differently from an empty one in a
    // comparison.
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    // The loop ends when ReadFile fails or reports zero bytes at end of file.
    while (::ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    ::CloseHandle(file);
    return bytes;
}

// The UTF-16 LE bytes of a text.
inline std::string Utf16Bytes(const std::wstring& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// A script file as SaveCommands writes it: BOM, then every line with CR LF.
inline std::string JournalBytes(const std::vector<std::wstring>& lines)
{
    // The text starts with the byte-order mark as its first character.
    std::wstring text(1, wchar_t(0xFEFF));
    for (const std::wstring& line : lines)
        text += line + L"\r\n";
    return Utf16Bytes(text);
}

inline bool FileExists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
