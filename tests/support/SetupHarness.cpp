/*
 * Runs the program under test and keeps the user state around it clean. RunProgram starts a
 * command line suspended, with the current environment plus the test's extras, puts it in a job,
 * resumes it and waits while a ui::DialogWatcher watches it; on time-out it ends the job and the
 * process tree. A hidden window refuses any restart of Windows during the run and reports whether
 * one was asked. Sandbox copies a build into C:\pavex-e2e\<name>\, points its log there and wipes
 * the program's user state before and after each test; the other helpers read and write files,
 * scripts and HKEY_CURRENT_USER values.
 */
#include "SetupHarness.h"

#include "TestPaths.h"

#include <shlobj.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace e2e
{
namespace
{

constexpr wchar_t kSandboxRoot[] = L"C:\\pavex-e2e\\";
constexpr wchar_t kRunOnceKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// True only when the key opens for reading; any failure, not just absence, counts as not present.
bool UserKeyPresent(const wchar_t* subKey)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Merges the current environment with `extra` into the double-null-terminated block that
// CreateProcessW takes with CREATE_UNICODE_ENVIRONMENT; on a name clash, compared case-blind, the
// extra value wins.
std::wstring BuildEnvironmentBlock(const std::vector<std::pair<std::wstring, std::wstring>>& extra)
{
    // Windows keeps the block sorted without regard to case; a map with a case-blind order does that.
    struct CaseBlind
    {
        bool operator()(const std::wstring& a, const std::wstring& b) const
        {
            return _wcsicmp(a.c_str(), b.c_str()) < 0;
        }
    };
    std::map<std::wstring, std::wstring, CaseBlind> variables;
    wchar_t* block = GetEnvironmentStringsW();
    for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1)
    {
        const std::wstring text(entry);
        // The search starts at 1 because hidden entries such as "=C:=C:\dir" begin with '='; here
        // the name becomes "=C:" and the value "C:\dir".
        const size_t equals = text.find(L'=', 1);
        if (equals != std::wstring::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    FreeEnvironmentStringsW(block);
    for (const auto& [name, value] : extra)
        variables[name] = value;
    std::wstring result;
    for (const auto& [name, value] : variables)
        result += name + L"=" + value + L'\0';
    // Each entry already ends in its own null; this extra one ends the block.
    return result + L'\0';
}

// Exit code given to each process the harness ends, so a timed-out run shows it in its RunResult.
constexpr UINT kKilledExitCode = 0xDEAD;

// Ends each process ui::ProcessTree returns for the root; one that cannot be opened, because it is
// gone or access is denied, is skipped.
void TerminateTree(DWORD rootProcessId)
{
    for (DWORD processId : ui::ProcessTree(rootProcessId))
    {
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, processId))
        {
            TerminateProcess(process, kKilledExitCode);
            CloseHandle(process);
        }
    }
}

// Ends every process of the job at once, and waits a bounded while until none is left. The job holds
// the program and everything started below it, also a process started after the decision to end them
// and one whose parent has already ended, which a walk of the parent links would miss: such a process
// would live on and hold the test runner's output until its time-out.
void TerminateJob(HANDLE job)
{
    TerminateJobObject(job, kKilledExitCode);
    // Polls up to 250 times 20 ms, about five seconds, until no process is active; a failing query
    // also ends the wait.
    for (int attempt = 0; attempt < 250; ++attempt)
    {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
        if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting,
                                       sizeof(accounting), nullptr) ||
            accounting.ActiveProcesses == 0)
            return;
        Sleep(20);
    }
}

// The current user's local application data folder, the base of SetupDirectory and of the Solmar
// folder that ResetUserState removes.
std::wstring LocalAppData()
{
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, path);
    return path;
}

// Whether any process in a snapshot has the image name wineboot.exe, compared case-blind; a failed
// snapshot counts as none.
bool WinebootRunning()
{
    bool running = false;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !running;
         more = Process32NextW(snapshot, &entry))
        running = _wcsicmp(entry.szExeFile, L"wineboot.exe") == 0;
    CloseHandle(snapshot);
    return running;
}

// A hidden top-level window, on a thread of its own, that answers WM_QUERYENDSESSION with FALSE: under
// Wine a restart of Windows (ExitWindowsEx without EWX_FORCE) then ends at this process, and Wine's
// wineboot does not go on to the restart. It records that it was asked.
class RestartRefusal
{
  public:
    RestartRefusal()
    {
        // Manual-reset; the constructor waits on it up to 5 s for the thread to create its window
        // before the program under test starts.
        m_ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_thread = CreateThread(nullptr, 0, &RestartRefusal::Thread, this, 0, nullptr);
        if (m_thread)
            WaitForSingleObject(m_ready, 5000);
    }
    ~RestartRefusal()
    {
        // WM_CLOSE reaches DefWindowProcW, which destroys the window; WM_DESTROY then posts the
        // quit that ends the thread's message loop.
        if (m_window)
            PostMessageW(m_window, WM_CLOSE, 0, 0);
        if (m_thread)
        {
            WaitForSingleObject(m_thread, 5000);
            CloseHandle(m_thread);
        }
        CloseHandle(m_ready);
    }
    RestartRefusal(const RestartRefusal&) = delete;
    RestartRefusal& operator=(const RestartRefusal&) = delete;

    // After the program ended: ExitWindowsEx has started wineboot before it returned, so a wineboot that
    // still runs may yet ask; wait for it (it gives each process 5 s to answer).
    bool AwaitRefusal() const
    {
        // At most 150 polls of 100 ms, about 15 s, while wineboot runs; returns at once when none
        // is running.
        for (int waited = 0; WinebootRunning() && waited < 150; ++waited)
            Sleep(100);
        return m_refused;
    }

  private:
    static DWORD WINAPI Thread(void* parameter)
    {
        auto* self = static_cast<RestartRefusal*>(parameter);
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &RestartRefusal::WindowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"PavexTestsRestartRefusal";
        RegisterClassW(&windowClass); // fails harmlessly when a run before registered it
        self->m_window = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 0, 0,
                                         nullptr, nullptr, windowClass.hInstance, nullptr);
        // Lets WindowProcedure find this object; messages handled before this point see a null
        // pointer and record nothing.
        if (self->m_window)
            SetWindowLongPtrW(self->m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        SetEvent(self->m_ready);
        MSG message;
        // Ends at once when no window was made, so the thread still finishes and the destructor's
        // wait returns.
        while (self->m_window && GetMessageW(&message, nullptr, 0, 0) > 0)
            DispatchMessageW(&message);
        return 0;
    }

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<RestartRefusal*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        switch (message)
        {
        case WM_QUERYENDSESSION:
            if (self)
                self->m_refused = true;
            // FALSE refuses the end of the session; m_refused is atomic because AwaitRefusal reads
            // it on the caller's thread while this runs on the window thread.
            return FALSE;
        case WM_ENDSESSION:
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
        }
    }

    HANDLE m_ready = nullptr;
    HANDLE m_thread = nullptr;
    HWND m_window = nullptr;
    std::atomic<bool> m_refused{false};
};

} // namespace

// The refusal window exists before the program starts and until AwaitRefusal returns, so it covers
// the whole run; a program that cannot start gives exitCode 0xFFFFFFFF and nothing else.
RunResult RunProgram(const std::wstring& commandLine, const RunOptions& options)
{
    RunResult result;
    // CreateProcessW may write into its command-line buffer, so it gets a copy it can change.
    std::wstring mutableLine = commandLine;
    std::wstring environment = BuildEnvironmentBlock(options.environment);
    const RestartRefusal restartRefusal;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // Started suspended, so that it is in the job before it can start anything.
    const std::unique_ptr<void, decltype(&CloseHandle)> job(CreateJobObjectW(nullptr, nullptr), &CloseHandle);
    if (!CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, FALSE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED, environment.data(), nullptr, &startup,
                        &process))
    {
        result.exitCode = 0xFFFFFFFF;
        return result;
    }
    // When the job cannot be made or joined the run goes on without it, and a time-out then falls
    // back to the tree walk alone.
    const bool inJob = job && AssignProcessToJobObject(job.get(), process.hProcess);
    ResumeThread(process.hThread);
    {
        ui::DialogWatcher watcher(process.dwProcessId, options.responses);
        // On time-out the job and then the tree are ended, and a further bounded 5 s wait lets the
        // process end before GetExitCodeProcess reads its code.
        if (WaitForSingleObject(process.hProcess, options.timeoutMs) != WAIT_OBJECT_0)
        {
            result.timedOut = true;
            if (inJob)
                TerminateJob(job.get());
            TerminateTree(process.dwProcessId);
            WaitForSingleObject(process.hProcess, 5000);
        }
        watcher.Stop();
        result.dialogs = watcher.Seen();
        result.unexpected = watcher.Unexpected();
    }
    GetExitCodeProcess(process.hProcess, &result.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Asked only after the process ended: wineboot, started by the program, may still query the
    // refusal window afterwards.
    result.restartRefused = restartRefusal.AwaitRefusal();
    return result;
}

// Any value but WithSeams selects the shipped build.
std::wstring SetupExePath(Program program)
{
    return program == Program::WithSeams ? kPavexSetupWithSeamsExe : kPavexSetupExe;
}

std::wstring BoxShowExePath()
{
    return kBoxShowExe;
}

std::wstring SleeperExePath()
{
    return kSleeperExe;
}

std::wstring WindowsRestarterExePath()
{
    return kWindowsRestarterExe;
}

std::wstring ProgramStubExePath()
{
    return kProgramStubExe;
}

std::wstring RunUnelevatedExePath()
{
    return kRunUnelevatedExe;
}

std::wstring PlantedDllPath()
{
    return kPlantedDll;
}

std::wstring EventWaiterExePath()
{
    return kEventWaiterExe;
}

std::wstring TakeownFixturePath()
{
    return kTakeownFixtureExe;
}

std::wstring LoadLibraryProbeExePath()
{
    return kLoadLibraryProbeExe;
}

Sandbox::Sandbox(const std::wstring& name, Program program)
    : m_folder(std::wstring(kSandboxRoot) + name + L"\\"), m_program(program)
{
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
    EXPECT_FALSE(error) << "could not clear the sandbox " << Narrow(m_folder) << ": " << error.message();
    std::filesystem::create_directories(m_folder);
    // Order matters: the user state is wiped before the log path is written, since ResetUserState
    // deletes Software\Pavex4, where that value lives.
    UseProgram(program);
    ResetUserState();
    SetUserString(L"Software\\Pavex4\\Logging\\PavexSetup.exe", L"LogFilePath", LogPath());
}

Sandbox::~Sandbox()
{
    ResetUserState();
}

void Sandbox::WriteScript(const std::wstring& relativePath, const std::vector<std::wstring>& lines) const
{
    WriteScriptFile(m_folder + relativePath, lines);
}

// Copies the chosen build over ExePath, so a test can switch builds between runs in one sandbox.
void Sandbox::UseProgram(Program program)
{
    m_program = program;
    std::filesystem::copy_file(SetupExePath(program), ExePath(),
                               std::filesystem::copy_options::overwrite_existing);
}

RunResult Sandbox::Run(const RunOptions& options) const
{
    // A non-fatal check: an environment name starting with PAVEX_SEAM_, compared case-blind, fails
    // the test but the shipped program still runs with it.
    if (m_program == Program::Shipped)
    {
        for (const auto& [name, value] : options.environment)
            EXPECT_NE(_wcsnicmp(name.c_str(), L"PAVEX_SEAM_", 11), 0)
                << Narrow(name) << " is given to the shipped program, which has no seams: the test needs "
                << "Sandbox(name, Program::WithSeams)";
    }
    // The exe path is quoted so a sandbox name with spaces still starts the right file; arguments
    // are appended as given.
    std::wstring commandLine = L"\"" + ExePath() + L"\"";
    if (!options.arguments.empty())
        commandLine += L" " + options.arguments;
    RunResult result = RunProgram(commandLine, options);
    EXPECT_FALSE(result.restartRefused) << "the program asked Windows to restart (the harness refused it)";
    return result;
}

// Empty when the log file cannot be opened, as when the program wrote no log.
std::string Sandbox::ReadLog() const
{
    return ReadFileBytes(LogPath()).value_or(std::string());
}

void Sandbox::SetProductKeyPresent() const
{
    SetUserString(L"Software\\Solmar", L"UserInterfaceLanguage", L"en");
}

std::wstring SetupDirectory()
{
    return LocalAppData() + L"\\Solmar\\Install\\";
}

// Sandbox calls this on creation and destruction; each removal ignores its own failure, and the
// checks at the end report what is still there.
void ResetUserState()
{
    DeleteUserKey(L"Software\\Pavex4");
    DeleteUserKey(L"Software\\Solmar");
    HKEY runOnce = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunOnceKey, 0, KEY_SET_VALUE, &runOnce) == ERROR_SUCCESS)
    {
        RegDeleteValueW(runOnce, L"PavexSetup");
        RegCloseKey(runOnce);
    }
    std::error_code ignored;
    std::filesystem::remove_all(LocalAppData() + L"\\Solmar", ignored);
    // A seam variable left in the user's environment by a test that did not end would reach every Wine
    // program started afterwards, the tests included.
    HKEY environment = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Environment", 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &environment) ==
        ERROR_SUCCESS)
    {
        std::vector<std::wstring> seamValues;
        wchar_t name[256];
        // Names are collected first and deleted afterwards, since deleting while enumerating by
        // index shifts the indexes and skips values; a name longer than 255 characters ends the
        // enumeration.
        for (DWORD index = 0;; ++index)
        {
            DWORD length = 256;
            if (RegEnumValueW(environment, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            if (_wcsnicmp(name, L"PAVEX_SEAM_", 11) == 0)
                seamValues.emplace_back(name);
        }
        for (const std::wstring& value : seamValues)
            RegDeleteValueW(environment, value.c_str());
        RegCloseKey(environment);
    }

    // A test that starts on an earlier test's state proves nothing: say so rather than go on.
    for (const wchar_t* key : {L"Software\\Pavex4", L"Software\\Solmar"})
        EXPECT_FALSE(UserKeyPresent(key)) << "could not delete HKCU\\" << Narrow(key);
    EXPECT_FALSE(GetUserString(kRunOnceKey, L"PavexSetup").has_value())
        << "could not delete the RunOnce entry";
    EXPECT_FALSE(std::filesystem::exists(LocalAppData() + L"\\Solmar"))
        << "could not remove " << Narrow(LocalAppData()) << "\\Solmar";
}

// nullopt only when the file cannot be opened; an empty file gives an empty string.
std::optional<std::string> ReadFileBytes(const std::wstring& path)
{
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    std::ofstream file(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads the bytes as UTF-16 code units in file order: a 5-byte file gives 2 units and drops the
// last byte, and a BOM stays.
std::optional<std::wstring> ReadFileUtf16(const std::wstring& path)
{
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes->data()), bytes->size() / sizeof(wchar_t));
}

// Removes one leading BOM, then splits on CR LF only: "a\r\nb" gives {"a", "b"}, and "a\r\n" gives
// {"a"} with no empty last line.
std::optional<std::vector<std::wstring>> ReadScript(const std::wstring& path)
{
    std::optional<std::wstring> text = ReadFileUtf16(path);
    if (!text)
        return std::nullopt;
    if (!text->empty() && text->front() == L'\xFEFF')
        text->erase(0, 1);
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t end; (end = text->find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
        lines.push_back(text->substr(start, end - start));
    if (start < text->size())
        lines.push_back(text->substr(start)); // unterminated tail: shows up in assertions
    return lines;
}

// Writes the layout ReadScript reads back, BOM then each line with CR LF, creating missing folders
// first.
void WriteScriptFile(const std::wstring& path, const std::vector<std::wstring>& lines)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::wstring text = L"\xFEFF";
    for (const std::wstring& line : lines)
        text += line + L"\r\n";
    WriteFileBytes(path,
                   std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)));
}

// The second call covers a key the tree delete left in place; the results of both are ignored.
void DeleteUserKey(const std::wstring& subKey)
{
    RegDeleteTreeW(HKEY_CURRENT_USER, subKey.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, subKey.c_str());
}

void SetUserDword(const std::wstring& subKey, const std::wstring& name, DWORD value)
{
    // RegSetKeyValueW creates the subkey when it is missing; failures are ignored.
    RegSetKeyValueW(HKEY_CURRENT_USER, subKey.c_str(), name.c_str(), REG_DWORD, &value, sizeof(value));
}

void SetUserString(const std::wstring& subKey, const std::wstring& name, const std::wstring& value)
{
    RegSetKeyValueW(HKEY_CURRENT_USER, subKey.c_str(), name.c_str(), REG_SZ, value.c_str(),
                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// nullopt when the value is missing or is not REG_DWORD.
std::optional<DWORD> GetUserDword(const std::wstring& subKey, const std::wstring& name)
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, subKey.c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr, &value,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

std::optional<std::wstring> GetUserString(const std::wstring& subKey, const std::wstring& name)
{
    // nullopt when the value is missing, is not REG_SZ, or does not fit the 2048-character buffer
    // with its null.
    wchar_t buffer[2048] = {};
    DWORD size = sizeof(buffer);
    if (RegGetValueW(HKEY_CURRENT_USER, subKey.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, buffer,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(buffer);
}

// UTF-16 to UTF-8 in two calls, the first for the byte count: L"é" needs 2 bytes, and an empty
// text gives an empty result.
std::string Narrow(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string result(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr,
                        nullptr);
    return result;
}

// UTF-8 to UTF-16 by the same two-call pattern as Narrow.
std::wstring Widen(const std::string& text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(size, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
    return result;
}

} // namespace e2e
