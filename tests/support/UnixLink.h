#pragma once
// A symbolic link as Wine shows one: a Unix link made in the prefix from the host side (a Windows program
// cannot make a link under Wine: CreateSymbolicLinkW creates nothing). Wine shows a link to a folder as a
// reparse point and a link to a file as the file itself; a handle opened through either has the
// target's final path. The link is removed through Unix again, since Wine's own delete of a link removes
// its target. Neither Unix program can be waited for from Wine: the link's arrival and departure are
// polled for, within a bound.

#include <windows.h>

#include <string>

class UnixLink
{
  public:
    // Makes `link` (a Windows path, absent) point to `target` (a Windows path).
    UnixLink(const std::wstring& link, const std::wstring& target) : m_link(link)
    {
        const std::string unixLink = UnixPath(link);
        const std::string unixTarget = UnixPath(target);
        if (unixLink.empty() || unixTarget.empty())
            return;
        m_made = RunUnixProgram("/bin/ln -s \"" + unixTarget + "\" \"" + unixLink + "\"") && AwaitEntry(true);
    }
    UnixLink(const UnixLink&) = delete;
    UnixLink& operator=(const UnixLink&) = delete;
    ~UnixLink()
    {
        const std::string unixLink = UnixPath(m_link);
        if (!unixLink.empty() && RunUnixProgram("/bin/rm -f \"" + unixLink + "\""))
            AwaitEntry(false);
    }

    bool Made() const { return m_made; }

  private:
    std::wstring m_link;
    bool m_made = false;

    static std::string UnixPath(const std::wstring& path)
    {
        using UnixFileName = char*(CDECL*)(LPCWSTR);
        const auto unixFileName = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
            ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
        if (unixFileName == nullptr)
            return std::string();
        char* name = unixFileName(path.c_str());
        if (name == nullptr)
            return std::string();
        std::string result(name);
        ::HeapFree(::GetProcessHeap(), 0, name);
        return result;
    }

    static bool RunUnixProgram(const std::string& commandLine)
    {
        std::wstring wide(commandLine.begin(), commandLine.end()); // the paths of the tests are ASCII
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        if (!::CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &process))
            return false;
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
        return true;
    }

    // Whether the folder lists the link's name (also when its target is gone).
    bool Listed() const
    {
        WIN32_FIND_DATAW data{};
        const HANDLE find = ::FindFirstFileW(m_link.c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return false;
        ::FindClose(find);
        return true;
    }

    bool AwaitEntry(bool present) const
    {
        for (int attempt = 0; attempt < 500; ++attempt)
        {
            if (Listed() == present)
                return true;
            ::Sleep(10);
        }
        return false;
    }
};
