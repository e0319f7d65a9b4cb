#pragma once
// A symbolic link made the only way Wine shows one to a Windows program: a Unix link, made by the host's
// ln inside the prefix (Wine starts a Unix program from CreateProcessW). Windows sees a reparse point
// there when it points to a folder (a link to a file looks like a plain file), and a handle opened
// through it has the target's final path. The link is removed by the destructor, and any link left at its
// name by an earlier run is removed before it is made; both wait (bounded) until Windows sees the change,
// since Wine gives no handle to wait on for a Unix program.
//
// Links live below kHostLinkRoot, which no test clears with a recursive delete: the C++ library's
// remove_all on Windows follows links, and would empty the target.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

inline constexpr wchar_t kHostLinkRoot[] = L"C:\\pavex-links\\";

class HostLink
{
  public:
    // `name` is a file name below kHostLinkRoot; `target` a Windows path.
    HostLink(const std::wstring& name, const std::wstring& target) : m_path(kHostLinkRoot + name)
    {
        ::CreateDirectoryW(kHostLinkRoot, nullptr);
        m_unixPath = UnixPath(m_path);
        const std::string unixTarget = UnixPath(target);
        EXPECT_FALSE(m_unixPath.empty() || unixTarget.empty()) << "no Unix path for the link or its target";
        Remove();
        StartHostTool(L"Z:\\bin\\ln", L"ln -s " + Quoted(unixTarget) + L" " + Quoted(m_unixPath));
        EXPECT_TRUE(WaitFor([this] { return IsLink(); })) << "Wine shows no reparse point at the link";
    }
    ~HostLink() { Remove(); }
    HostLink(const HostLink&) = delete;
    HostLink& operator=(const HostLink&) = delete;

    const std::wstring& Path() const { return m_path; }

  private:
    // rm without -r removes the link alone, never what it points to.
    void Remove() const
    {
        if (m_unixPath.empty() || !IsLink())
            return;
        StartHostTool(L"Z:\\bin\\rm", L"rm -f " + Quoted(m_unixPath));
        EXPECT_TRUE(WaitFor([this] { return !IsLink(); })) << "the link is still there";
    }

    bool IsLink() const
    {
        const DWORD attributes = ::GetFileAttributesW(m_path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return false;
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            return true;
        // Wine shows a Unix link to a file as a plain file: only the path a handle reports tells.
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && !OpensAtItsOwnPath();
    }

    bool OpensAtItsOwnPath() const
    {
        const HANDLE file =
            ::CreateFileW(m_path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        wchar_t finalPath[MAX_PATH] = {};
        const DWORD length = ::GetFinalPathNameByHandleW(file, finalPath, MAX_PATH, VOLUME_NAME_DOS);
        ::CloseHandle(file);
        const std::wstring expected = L"\\\\?\\" + m_path;
        return length != 0 && length < MAX_PATH && ::_wcsicmp(finalPath, expected.c_str()) == 0;
    }

    // Polls for up to ten seconds.
    template <typename Condition> static bool WaitFor(Condition done)
    {
        for (int attempt = 0; attempt < 200; ++attempt)
        {
            if (done())
                return true;
            ::Sleep(50);
        }
        return done();
    }

    // The Unix path of a Windows path (a file that need not exist yet), from Wine's own export.
    static std::string UnixPath(const std::wstring& path)
    {
        using UnixFileName = char*(__cdecl*)(const wchar_t*);
        const auto convert = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
            ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
        if (convert == nullptr)
            return std::string();
        char* unix = convert(path.c_str());
        if (unix == nullptr)
            return std::string();
        std::string result(unix);
        ::HeapFree(::GetProcessHeap(), 0, unix);
        return result;
    }

    static std::wstring Quoted(const std::string& unixPath)
    {
        const int length = ::MultiByteToWideChar(CP_UTF8, 0, unixPath.c_str(), -1, nullptr, 0);
        std::wstring wide(static_cast<size_t>(length > 0 ? length - 1 : 0), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, unixPath.c_str(), -1, wide.data(), length);
        return L"\"" + wide + L"\"";
    }

    static void StartHostTool(const std::wstring& tool, std::wstring commandLine)
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION started{};
        EXPECT_TRUE(::CreateProcessW(tool.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                                     CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started))
            << "cannot start " << testing::PrintToString(tool);
        for (const HANDLE handle : {started.hThread, started.hProcess})
        {
            if (handle != nullptr)
                ::CloseHandle(handle);
        }
    }

    std::wstring m_path;
    std::string m_unixPath;
};
