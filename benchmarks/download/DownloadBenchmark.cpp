// Throughput of a foreground download through the BITS client, progress dialog included, from the
// loopback HTTP server, beside curl fetching the same file from the same server in the same run
// (tools/bench.sh times curl and hands over the figures), and the CPU time the program spends during the
// transfer, which is what the dialog's polling and the notifications cost.
//   environment: PAVEX_BENCH_URL (the file's URL), PAVEX_BENCH_BYTES (its size),
//                PAVEX_BENCH_CURL_SECONDS (curl's time for it)
#include "system/download/BitsClient.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
std::wstring Environment(const wchar_t* name)
{
    wchar_t value[2048] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, 2048);
    return length > 0 && length < 2048 ? std::wstring(value, length) : std::wstring();
}

double Seconds(const FILETIME& time)
{
    ULARGE_INTEGER value{};
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    return static_cast<double>(value.QuadPart) / 1e7;
}

double ProcessCpuSeconds()
{
    FILETIME creation{}, exit{}, kernel{}, user{};
    GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user);
    return Seconds(kernel) + Seconds(user);
}

double Now()
{
    LARGE_INTEGER frequency{}, counter{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}
} // namespace

int wmain()
{
    const std::wstring url = Environment(L"PAVEX_BENCH_URL");
    const double bytes = _wtof(Environment(L"PAVEX_BENCH_BYTES").c_str());
    const double curlSeconds = _wtof(Environment(L"PAVEX_BENCH_CURL_SECONDS").c_str());
    if (url.empty() || bytes <= 0)
    {
        std::printf("skipped: PAVEX_BENCH_URL and PAVEX_BENCH_BYTES not set (tools/bench.sh sets them)\n");
        return 0;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring target = std::wstring(temp) + L"PavexDownloadBenchmark.bin";
    const double megabytes = bytes / 1048576.0;
    if (curlSeconds > 0)
        std::printf("curl, same file, same server: %.2f s, %.1f MB/s\n", curlSeconds,
                    megabytes / curlSeconds);
    BitsClient client;
    // The first download also pays for starting COM's BITS proxy, comctl32 and the dialog's fonts; the
    // second one shows the steady cost of a transfer.
    for (const char* pass : {"first (cold)", "second (warm)"})
    {
        std::wstring jobId;
        bool found = false;
        const double cpuBefore = ProcessCpuSeconds();
        const double start = Now();
        const bool ok = client.Download(url, L"Benchmark file", target, false, jobId, found);
        const double seconds = Now() - start;
        const double cpu = ProcessCpuSeconds() - cpuBefore;
        std::printf("%s foreground download of %.0f MB through BITS with the progress dialog: %s\n", pass,
                    megabytes, ok ? "ok" : "FAILED");
        std::printf("  %.2f s, %.1f MB/s", seconds, megabytes / seconds);
        if (curlSeconds > 0)
            std::printf(", throughput ratio to curl %.3f", curlSeconds / seconds);
        std::printf(
            "\n  CPU time of the program over the transfer (dialog polling, notifications, COM calls): "
            "%.3f s, %.1f ms per second of transfer\n",
            cpu, 1000.0 * cpu / seconds);
    }
    DeleteFileW(target.c_str());
    CoUninitialize();
    return 0;
}
