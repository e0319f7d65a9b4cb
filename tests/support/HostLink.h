#pragma once
// A symbolic link made the only way Wine shows one to a Windows program: a Unix link, made by the host's
// ln inside the prefix (Wine starts a Unix program from CreateProcessW; CreateSymbolicLinkW creates
// nothing). Windows sees a link to a folder as a reparse point and a link to a file as the file itself;
// a handle opened through either has the target's final path. The link is removed by the destructor
// through Unix again (Wine's own delete of a link removes its target), and anything left at its name by
// an earlier run is removed before it is made; both wait (bounded) until Windows sees the change, since
// Wine gives no handle to wait on for a Unix program. The destructor removes whatever is at the name then,
// so a file that replaced the link goes too.
//
// The C++ library's remove_all on Windows follows links (and Wine's delete of a link removes its target),
// so links live below kHostLinkRoot, which no test clears recursively, unless the link and its target lie
// in the same scratch folder (HostLink::At, declared after the folder): a link left behind there can only
// empty what is cleared anyway.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

inline constexpr wchar_t kHostLinkRoot[] = L"C:\\pavex-links\\";

class HostLink
{
  public:
    // `name` is a file name below kHostLinkRoot; `target` a Windows path.
    HostLink(const std::wstring& name, const std::wstring& target)
        : HostLink(FullPath{}, kHostLinkRoot + name, target)
    {
    }
    // A link at the Windows path `link` (whose folder exists), in the scratch folder that holds `target`.
    static HostLink At(const std::wstring& link, const std::wstring& target)
    {
        return HostLink(FullPath{}, link, target);
    }
    ~HostLink() { Remove(); }
    HostLink(const HostLink&) = delete;
    HostLink& operator=(const HostLink&) = delete;

    const std::wstring& Path() const { return m_path; }

  private:
    struct FullPath
    {
    };
    HostLink(FullPath, std::wstring link, const std::wstring& target) : m_path(std::move(link))
    {
        ::CreateDirectoryW(kHostLinkRoot, nullptr);
        m_unixPath = UnixPath(m_path);
        const std::string unixTarget = UnixPath(target);
        EXPECT_FALSE(m_unixPath.empty() || unixTarget.empty()) << "no Unix path for the link or its target";
        Remove();
        StartHostTool(L"Z:\\bin\\ln", L"ln -s " + Quoted(unixTarget) + L" " + Quoted(m_unixPath));
        EXPECT_TRUE(WaitFor([this] { return Listed(); })) << "Wine shows nothing at the link";
    }

    // rm without -r removes a link alone, never what it points to.
    void Remove() const
    {
        if (m_unixPath.empty() || !Listed())
            return;
        StartHostTool(L"Z:\\bin\\rm", L"rm -f " + Quoted(m_unixPath));
        EXPECT_TRUE(WaitFor([this] { return !Listed(); })) << "the link is still there";
    }

    // Whether the folder lists the name (also for a link whose target is gone).
    bool Listed() const
    {
        WIN32_FIND_DATAW data{};
        const HANDLE find = ::FindFirstFileW(m_path.c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return false;
        ::FindClose(find);
        return true;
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
