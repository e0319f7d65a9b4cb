#pragma once
// The end-to-end tests' side of the HTTP server fixture (tests/support/http_server.py): its URLs, the
// bytes of its pattern files, files published below its root, and the progress dialog as it is seen.

#include "RunRecords.h"
#include "SetupHarness.h"
#include "TestPaths.h"

#include <filesystem>
#include <string>

namespace e2e
{

inline std::wstring HttpStateFile(const wchar_t* name)
{
    return std::wstring(kHttpStateFolder) + name;
}

// http://127.0.0.1:<port>/ of the running server, or of the port that refuses connections.
inline std::wstring ServerRoot(bool refused = false)
{
    const std::string port = ReadFileBytes(HttpStateFile(refused ? L"refused-port" : L"port")).value_or("0");
    return L"http://127.0.0.1:" + Widen(port) + L"/";
}

// The content of the server's pattern paths: byte i is i % 251.
inline std::string PatternBytes(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

// Writes a script below the server's root, e.g. PublishScript(L"web/Script.tvxdat", lines).
inline void PublishScript(const std::wstring& relativePath, const std::vector<std::wstring>& lines)
{
    const std::filesystem::path path = std::wstring(kHttpStateFolder) + L"root/" + relativePath;
    std::filesystem::create_directories(path.parent_path());
    WriteScriptFile(path.wstring(), lines);
}

inline constexpr wchar_t kProgressDialogLine[] = L"Please wait while Setup downloads files";
inline constexpr wchar_t kDownloadFailed[] = L"Setup was unable to download a required file.";

inline bool IsProgressDialog(const ui::DialogInfo& dialog)
{
    return dialog.text.find(kProgressDialogLine) != std::wstring::npos;
}

// Lets a progress dialog end by itself.
inline ui::Response WatchProgressDialog()
{
    ui::Response response;
    response.matches = IsProgressDialog;
    response.action = ui::Action::Leave;
    return response;
}

} // namespace e2e
