// Lines per second of the script processor over lines it only walks past: skipped blocks, comments,
// unhandled commands, lines already done and stray end-ifs. Logging is off, as in most runs.
#include "commands/CommandTable.h"
#include "engine/ScriptFile.h"
#include "engine/ScriptProcessor.h"
#include "engine/SetupEngine.h"

#include "../LongScript.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
std::vector<std::wstring> MakeScript(int lineCount)
{
    std::vector<std::wstring> lines;
    lines.reserve(static_cast<size_t>(lineCount));
    for (int i = 0; i < lineCount; ++i)
        lines.emplace_back(LongScriptLine(i));
    return lines;
}

double Seconds(const LARGE_INTEGER& start, const LARGE_INTEGER& end)
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Best of a few runs: loading the script file and processing it, journal saved at the end.
void Measure(int lineCount, const std::wstring& folder)
{
    const std::wstring input = folder + L"bench-in.tvxdat";
    const std::wstring output = folder + L"bench-out.tvxdat";
    SetupEngine writer;
    writer.scriptLines = MakeScript(lineCount);
    SaveCommands(writer, input);

    double bestLoad = 1e9;
    double bestRun = 1e9;
    for (int round = 0; round < 5; ++round)
    {
        SetupEngine engine;
        engine.process.background = true; // if-not-background skips its block
        ScriptPaths paths{input, output};
        LARGE_INTEGER start, loaded, processed;
        ::QueryPerformanceCounter(&start);
        LoadScriptFile(engine, paths.input, paths.output);
        ::QueryPerformanceCounter(&loaded);
        ProcessScript(engine, paths, ProcessorSeams{CommandTable()});
        ::QueryPerformanceCounter(&processed);
        bestLoad = std::min(bestLoad, Seconds(start, loaded));
        bestRun = std::min(bestRun, Seconds(loaded, processed));
    }
    std::printf("%7d lines: load %7.1f ms, process %7.1f ms, %10.0f lines/s processed\n", lineCount,
                bestLoad * 1000.0, bestRun * 1000.0, lineCount / bestRun);
    ::DeleteFileW(input.c_str());
    ::DeleteFileW(output.c_str());
}
} // namespace

int main()
{
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    // Equal rates at every size show that a line costs the same wherever it stands.
    for (const int lineCount : {50000, 100000, 200000})
        Measure(lineCount, temp);
    return 0;
}
