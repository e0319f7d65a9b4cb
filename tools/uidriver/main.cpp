// uidriver.exe: runs a program inside Wine and answers every dialog or message box it shows with its
// default button (Enter), printing what each box said. Used by the demo; tests use the library.
//   uidriver.exe [--timeout=SECONDS] -- PROGRAM [ARGUMENTS...]
#include "SetupHarness.h"

#include <cstdio>
#include <cwchar>
#include <string>

namespace
{

std::wstring Quote(const std::wstring& argument)
{
    return argument.find(L' ') == std::wstring::npos ? argument : L"\"" + argument + L"\"";
}

void Print(const std::wstring& text)
{
    std::fputs(e2e::Narrow(text).c_str(), stdout);
    std::fputs("\n", stdout);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    DWORD timeoutSeconds = 120;
    int first = 1;
    for (; first < argc; ++first)
    {
        const std::wstring argument = argv[first];
        if (argument == L"--")
        {
            ++first;
            break;
        }
        if (argument.rfind(L"--timeout=", 0) == 0)
            timeoutSeconds = static_cast<DWORD>(std::wcstoul(argument.c_str() + 10, nullptr, 10));
    }
    if (first >= argc)
    {
        std::fputs("usage: uidriver.exe [--timeout=SECONDS] -- PROGRAM [ARGUMENTS...]\n", stderr);
        return 2;
    }
    std::wstring commandLine;
    for (int i = first; i < argc; ++i)
        commandLine += (commandLine.empty() ? L"" : L" ") + Quote(argv[i]);

    e2e::RunOptions options;
    options.timeoutMs = timeoutSeconds * 1000;
    ui::Response answerWithDefault;
    answerWithDefault.action = ui::Action::Enter;
    options.responses.assign(100, answerWithDefault);

    const e2e::RunResult result = e2e::RunProgram(commandLine, options);
    for (const ui::DialogInfo& dialog : result.dialogs)
        Print(L"Box shown and answered with its default button: " + dialog.Describe());
    if (result.timedOut)
    {
        Print(L"The program did not finish within the time-out and was ended.");
        return 255;
    }
    Print(L"Exit code: " + std::to_wstring(result.exitCode));
    std::fflush(stdout);
    return static_cast<int>(result.exitCode);
}
