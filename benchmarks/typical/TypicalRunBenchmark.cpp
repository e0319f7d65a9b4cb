// The wall time of the typical run (a background download, the product check, an elevated copy that
// takes the download over and installs the package, the restart arranged and declined, the resumed run
// at the next logon), split by leaving parts out: the same run without the install gives the time spent
// in Windows Installer, without the downloads too the time spent in BITS, and what remains is the
// program's own time (its start-ups, the journal, the elevated copy, the restart and the resume).
// Every variant starts the elevated copy through an `execute` of cmd.exe, which counts as the program's.
// The shipped program runs it; the package schedules a reboot, so the installer's 3010 is real.
//   environment: PAVEX_BENCH_SERVER (root URL of the HTTP server, which serves the package as Solmar.msi),
//                PAVEX_BENCH_PRODUCT (the package's product code)
#include "SetupHarness.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
std::wstring Environment(const wchar_t* name)
{
    wchar_t value[2048] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, 2048);
    return length > 0 && length < 2048 ? std::wstring(value, length) : std::wstring();
}

enum class Parts
{
    Everything,
    WithoutInstall,
    WithoutInstallAndDownloads,
};

std::vector<std::wstring> Script(Parts parts, const std::wstring& server)
{
    const std::wstring download = L"download|uri=" + server +
                                  L"Solmar.msi|name=Solmar|file-path=Solmar.msi|special-folder-name=Package";
    const std::wstring install = L"install|package=%Package%|ui-level=none";
    const bool downloads = parts != Parts::WithoutInstallAndDownloads;
    return {downloads ? download + L"|background=yes" : L"#download",
            L"if-not-installed|upgrade-code={7A3E52B1-6C0D-4E8F-9A21-5B7C00000702}|version=7.52.123",
            L"requires-elevation", downloads ? download : L"#download",
            parts == Parts::Everything ? install : L"#install",
            // The section needs a delegable command to start the elevated copy in every variant.
            L"execute|program=%System%\\cmd.exe|arg1=/c|arg2=exit|wait=yes", L"end-elevation", L"end-if",
            L"reboot|force=yes", L"#after the restart"};
}

// One typical run, the resume included; its wall time in seconds, or a negative number on failure.
double TimedRun(Parts parts, const std::wstring& server, const std::wstring& product)
{
    e2e::Sandbox sandbox(L"TypicalRunBenchmark" + std::to_wstring(static_cast<int>(parts)));
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(L"Setup\\Pavex4DiscScript.tvxdat", Script(parts, server));
    e2e::RunOptions options;
    options.timeoutMs = 120000;
    options.responses = {ui::PressOn(L"Restart now?", IDNO)};
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const e2e::RunResult first = sandbox.Run(options);
    const std::optional<std::wstring> resume =
        e2e::GetUserString(L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", L"PavexSetup");
    RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce",
                       L"PavexSetup");
    const e2e::RunResult second = resume ? e2e::RunProgram(*resume, {}) : e2e::RunResult{};
    QueryPerformanceCounter(&end);
    const std::wstring uninstall = L"msiexec.exe /x " + product + L" /qn /norestart";
    e2e::RunProgram(uninstall, {});
    // Only the install raises the reboot flag (3010); `reboot|force=yes` arranges the resume in every
    // variant.
    const DWORD expected = parts == Parts::Everything ? 3 : 0;
    if (first.timedOut || first.exitCode != expected || second.exitCode != 0)
    {
        std::printf("  run failed: exit codes %lu and %lu\n", first.exitCode, second.exitCode);
        return -1;
    }
    if (first.restartRefused || second.restartRefused)
    {
        std::printf("  run failed: the program asked Windows to restart (refused)\n");
        return -1;
    }
    return static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(Parts parts, const std::wstring& server, const std::wstring& product)
{
    std::vector<double> times;
    for (int round = 0; round < 3; ++round)
        times.push_back(TimedRun(parts, server, product));
    std::sort(times.begin(), times.end());
    // A failed round is not hidden by the median.
    return times[0] < 0 ? -1 : times[1];
}
} // namespace

int wmain()
{
    const std::wstring server = Environment(L"PAVEX_BENCH_SERVER");
    const std::wstring product = Environment(L"PAVEX_BENCH_PRODUCT");
    if (server.empty() || product.empty())
    {
        std::puts("PAVEX_BENCH_SERVER and PAVEX_BENCH_PRODUCT must be set (tools/bench.sh does).");
        return 2;
    }
    const double everything = Median(Parts::Everything, server, product);
    const double withoutInstall = Median(Parts::WithoutInstall, server, product);
    const double own = Median(Parts::WithoutInstallAndDownloads, server, product);
    if (everything < 0 || withoutInstall < 0 || own < 0)
        return 1;
    std::printf("typical run, the resume included (median of 3): %.2f s\n", everything);
    std::printf("  Windows Installer:                      %.2f s\n", everything - withoutInstall);
    std::printf("  BITS downloads:                         %.2f s\n", withoutInstall - own);
    std::printf("  the program itself (start-ups, journal, elevated copy, restart, resume): %.2f s\n", own);
    return 0;
}
