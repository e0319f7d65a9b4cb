// Runs of the real program, each side by side with a reference in this one Wine session, logging off:
//  - the processor: an 800,000-line script of blocks, comments and unhandled commands, run by this
//    build and by an older build (PAVEX_BENCH_OLDER_PROGRAM, a Windows path), in lines per second;
//  - start-up: an empty script, against a statically linked windowed program that only returns; beside
//    it, the floor that start-up cannot go below: a program that only looks up the Documents folder
//    through Shell32 (under Wine, loading Shell32 with User32 takes most of the time), and the older
//    build on the same script.
// Runs alternate between the two programs and the best run of each counts, so load on the machine
// slows both alike.
#include "../LongScript.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr int ScriptLineCount = 800000;
constexpr DWORD RunTimeoutMs = 10 * 60 * 1000;

std::wstring ModuleFolder()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

std::wstring Environment(const wchar_t* name)
{
    wchar_t value[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

bool FileExists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A per-user registry value set for the benchmark and put back as it was afterwards.
class ScopedUserValue
{
  public:
    ScopedUserValue(const wchar_t* key, const wchar_t* name, DWORD type, const void* data, DWORD size)
        : m_key(key), m_name(name)
    {
        DWORD oldSize = 0;
        if (::RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY | RRF_NOEXPAND, &m_oldType, nullptr,
                           &oldSize) == ERROR_SUCCESS)
        {
            m_old.emplace(oldSize, '\0');
            ::RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY | RRF_NOEXPAND, &m_oldType, m_old->data(),
                           &oldSize);
        }
        ::RegSetKeyValueW(HKEY_CURRENT_USER, key, name, type, data, size);
    }
    ~ScopedUserValue()
    {
        if (m_old)
            ::RegSetKeyValueW(HKEY_CURRENT_USER, m_key, m_name, m_oldType, m_old->data(),
                              static_cast<DWORD>(m_old->size()));
        else
            ::RegDeleteKeyValueW(HKEY_CURRENT_USER, m_key, m_name);
    }
    ScopedUserValue(const ScopedUserValue&) = delete;
    ScopedUserValue& operator=(const ScopedUserValue&) = delete;

  private:
    const wchar_t* m_key;
    const wchar_t* m_name;
    DWORD m_oldType = 0;
    std::optional<std::string> m_old;
};

// Seconds from starting the command line to the end of its process; negative when it failed or ran over.
double RunSeconds(std::wstring commandLine)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    LARGE_INTEGER frequency, start, end;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process))
        return -1;
    const DWORD waited = ::WaitForSingleObject(process.hProcess, RunTimeoutMs);
    ::QueryPerformanceCounter(&end);
    if (waited != WAIT_OBJECT_0)
        ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    if (waited != WAIT_OBJECT_0)
        return -1;
    return static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The best time of each command line over rounds in which they take turns, after one untimed run each.
std::vector<double> BestTimes(const std::vector<std::wstring>& commandLines, int rounds)
{
    std::vector<double> best(commandLines.size(), 1e9);
    for (const std::wstring& commandLine : commandLines)
        RunSeconds(commandLine);
    for (int round = 0; round < rounds; ++round)
    {
        for (size_t i = 0; i < commandLines.size(); ++i)
        {
            const double seconds = RunSeconds(commandLines[i]);
            if (seconds < 0)
                return {};
            best[i] = std::min(best[i], seconds);
        }
    }
    return best;
}

// A script in the program's format: UTF-16 with a byte order mark, lines ended by CR LF.
bool WriteScript(const std::wstring& path, int lineCount)
{
    std::wstring text(1, wchar_t{0xFEFF});
    for (int i = 0; i < lineCount; ++i)
    {
        text += LongScriptLine(i);
        text += L"\r\n";
    }
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    const bool ok = ::WriteFile(file, text.data(), size, &written, nullptr) && written == size;
    ::CloseHandle(file);
    return ok;
}

std::wstring ProgramRun(const std::wstring& program, const std::wstring& script)
{
    // In the background the script's if-not-background blocks are skipped.
    return L"\"" + program + L"\" \"" + script + L"\" -background";
}
} // namespace

int main()
{
    const std::wstring folder = ModuleFolder();
    const std::wstring program = folder + L"..\\..\\src\\PavexSetup.exe";
    const std::wstring returnAtOnce = folder + PAVEX_RETURN_AT_ONCE_EXE;
    const std::wstring lookUpDocuments = folder + PAVEX_LOOK_UP_DOCUMENTS_EXE;
    const std::wstring older = Environment(L"PAVEX_BENCH_OLDER_PROGRAM");

    // Logging off, and a user who chose the language before (no language dialog).
    const DWORD off = 0;
    const wchar_t* const loggingKey = L"Software\\Pavex4\\Logging\\PavexSetup.exe";
    const ScopedUserValue logging(loggingKey, L"Enabled", REG_DWORD, &off, sizeof(off));
    static constexpr wchar_t english[] = L"en";
    const ScopedUserValue language(L"Software\\Solmar", L"UserInterfaceLanguage", REG_SZ, english,
                                   sizeof(english));

    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring emptyScript = std::wstring(temp) + L"bench-empty.tvxdat";
    const std::wstring longScript = std::wstring(temp) + L"bench-long.tvxdat";
    if (!WriteScript(emptyScript, 0) || !WriteScript(longScript, ScriptLineCount))
    {
        std::printf("could not write the scripts\n");
        return 1;
    }

    int status = 0;
    const bool hasOlder = !older.empty() && FileExists(older);
    std::vector<std::wstring> startupRuns{ProgramRun(program, emptyScript), L"\"" + returnAtOnce + L"\"",
                                          L"\"" + lookUpDocuments + L"\""};
    if (hasOlder)
        startupRuns.push_back(ProgramRun(older, emptyScript));
    const std::vector<double> startup = BestTimes(startupRuns, 20);
    if (startup.empty())
    {
        std::printf("start-up: a run failed\n");
        status = 1;
    }
    else
    {
        std::printf("start-up, empty script: %.1f ms, a program that only returns: %.1f ms, ratio %.2f "
                    "(target at most 1.10)\n",
                    startup[0] * 1000.0, startup[1] * 1000.0, startup[0] / startup[1]);
        std::printf("  a program that only looks up the Documents folder: %.1f ms, ratio %.2f\n",
                    startup[2] * 1000.0, startup[0] / startup[2]);
        if (hasOlder)
            std::printf("  the older build, empty script: %.1f ms, ratio %.2f\n", startup[3] * 1000.0,
                        startup[0] / startup[3]);
    }

    if (!hasOlder)
    {
        std::printf("processor: no older build to compare with (PAVEX_BENCH_OLDER_PROGRAM)\n");
    }
    else
    {
        const std::vector<double> processor =
            BestTimes({ProgramRun(program, longScript), ProgramRun(older, longScript)}, 5);
        if (processor.empty())
        {
            std::printf("processor: a run failed\n");
            status = 1;
        }
        else
        {
            std::printf(
                "processor, %d lines: this build %.0f lines/s, older build %.0f lines/s, time ratio %.2f "
                "(target at most 1.00)\n",
                ScriptLineCount, ScriptLineCount / processor[0], ScriptLineCount / processor[1],
                processor[0] / processor[1]);
        }
    }
    ::DeleteFileW(emptyScript.c_str());
    ::DeleteFileW(longScript.c_str());
    return status;
}
