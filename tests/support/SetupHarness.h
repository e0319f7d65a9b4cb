#pragma once
// End-to-end harness: runs PavexSetup.exe (or any program) inside the Wine session with a prepared
// folder layout and registry state, waits with a bound, and hands the test what it needs to assert on.

#include "UiDriver.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e
{

struct RunResult
{
    DWORD exitCode = STILL_ACTIVE;
    bool timedOut = false;
    std::vector<ui::DialogInfo> dialogs;    // every dialog and box the process tree showed
    std::vector<ui::DialogInfo> unexpected; // those no response expected (closed by the driver)
    // The run asked Windows to restart (ExitWindowsEx), and the harness refused it: see RunProgram.
    bool restartRefused = false;
};

struct RunOptions
{
    std::wstring arguments;
    std::vector<ui::Response> responses;
    DWORD timeoutMs = 60000;
    std::vector<std::pair<std::wstring, std::wstring>> environment; // extra variables for the child
};

// Starts `commandLine` and watches its process tree until it exits or the time-out ends it. While it
// runs, and until a restart of Windows it asked for has been answered, a window of the calling process
// refuses to end the session: under Wine, ExitWindowsEx starts `wineboot --end-session`, which asks the
// top-level windows process by process (by process ID) and ends every process that agrees; the refusal
// stops it at the caller, so neither the caller nor the processes after it are ended.
RunResult RunProgram(const std::wstring& commandLine, const RunOptions& options);

// Which build of PavexSetup.exe a test runs. The shipped program has no seam; the test build reads the
// PAVEX_SEAM_* variables (src/platform/Seams.h) and serves only the tests that need an outcome Wine
// cannot produce (docs/architecture.md "Seams"). Both files are named PavexSetup.exe.
enum class Program
{
    Shipped,
    WithSeams,
};

// Path of a PavexSetup.exe build, and of the small box-showing test program.
std::wstring SetupExePath(Program program = Program::Shipped);
std::wstring BoxShowExePath();
std::wstring SleeperExePath();          // a windowless program that sleeps for the milliseconds it is given
std::wstring WindowsRestarterExePath(); // asks Windows to restart (ExitWindowsEx), for the refusal's test
std::wstring PlantedDllPath();          // a DLL that leaves "<its path>.loaded" behind when loaded
std::wstring LoadLibraryProbeExePath(); // loads the DLLs named on its command line the default way
std::wstring ProgramStubExePath();      // records its command line, exits with a chosen code (see its source)
std::wstring RunUnelevatedExePath();    // runs the rest of its command line without administrator rights
std::wstring EventWaiterExePath();      // the waiting side of `set-event` (see EventWaiter.cpp)
std::wstring TakeownFixturePath();      // a takeown.exe that records its command line (TakeownFixture.cpp)

// A fresh folder per test under C:\pavex-e2e with a copy of PavexSetup.exe (the shipped program unless
// the test asks for the test build), and a clean per-user state: no logging, language or product keys,
// no setup directory, logging pointed into the folder.
class Sandbox
{
  public:
    explicit Sandbox(const std::wstring& name, Program program = Program::Shipped);
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::wstring& Folder() const { return m_folder; } // ends with a backslash
    std::wstring ExePath() const { return m_folder + L"PavexSetup.exe"; }
    std::wstring LogPath() const { return m_folder + L"PavexSetup.log"; }

    // Replaces the folder's PavexSetup.exe by the other build.
    void UseProgram(Program program);
    Program HeldProgram() const { return m_program; }

    // Writes a script as the program reads it: UTF-16 LE with BOM, CR LF after each line.
    void WriteScript(const std::wstring& relativePath, const std::vector<std::wstring>& lines) const;
    // Runs the folder's program. A test fails when the run asked Windows to restart, and when it passes
    // a PAVEX_SEAM_* variable to the shipped program (which would ignore it).
    RunResult Run(const RunOptions& options = {}) const;

    std::string ReadLog() const; // the log file as UTF-8 text
    // Marks the product key as present so that a run does not ask for the language.
    void SetProductKeyPresent() const;

  private:
    std::wstring m_folder;
    Program m_program;
};

// Per-user state shared by every run of the program.
std::wstring SetupDirectory(); // %LOCALAPPDATA%\Solmar\Install\ .
void ResetUserState();

// Script files as the program writes them: UTF-16 LE with BOM, CR LF after each line.
std::optional<std::vector<std::wstring>> ReadScript(const std::wstring& path);
void WriteScriptFile(const std::wstring& path, const std::vector<std::wstring>& lines);
std::optional<std::wstring> ReadFileUtf16(const std::wstring& path);
std::optional<std::string> ReadFileBytes(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, const std::string& bytes);

// Registry helpers under HKEY_CURRENT_USER.
void DeleteUserKey(const std::wstring& subKey);
void SetUserDword(const std::wstring& subKey, const std::wstring& name, DWORD value);
void SetUserString(const std::wstring& subKey, const std::wstring& name, const std::wstring& value);
std::optional<DWORD> GetUserDword(const std::wstring& subKey, const std::wstring& name);
std::optional<std::wstring> GetUserString(const std::wstring& subKey, const std::wstring& name);

std::string Narrow(const std::wstring& text); // UTF-8
std::wstring Widen(const std::string& text);  // from UTF-8

} // namespace e2e
