// uidriver.exe: runs a program inside Wine and answers every dialog or message box it shows with its
// default button (Enter), printing what each box said. Used by the demo; tests use the library.
//   uidriver.exe [--timeout=SECONDS] [--press=TEXT:BUTTON ...] -- PROGRAM [ARGUMENTS...]
//                [--leave=TEXT ...] [--capture=FOLDER]
// --press answers the first box whose text or caption holds TEXT with BUTTON (yes, no, ok or cancel)
// instead of the default button; --leave lets every dialog whose text holds TEXT end by itself (a
// progress dialog, whose default button is Cancel); --capture saves a picture of every box before it is
// answered, as FOLDER\01.bmp, 02.bmp, ... in the order they appeared. A restart of Windows that the
// program asks for is refused (e2e::RunProgram), and said so.
#include "SetupHarness.h"
#include "WindowCapture.h"

#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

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

// "TEXT:BUTTON" as a response; false when the button is none of yes, no, ok and cancel.
bool ParsePress(const std::wstring& value, ui::Response& response)
{
    const size_t colon = value.rfind(L':');
    if (colon == std::wstring::npos)
        return false;
    const std::wstring button = value.substr(colon + 1);
    const int id = button == L"yes"      ? IDYES
                   : button == L"no"     ? IDNO
                   : button == L"ok"     ? IDOK
                   : button == L"cancel" ? IDCANCEL
                                         : 0;
    if (id == 0)
        return false;
    response = ui::PressOn(value.substr(0, colon), id);
    return true;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    DWORD timeoutSeconds = 120;
    std::vector<ui::Response> pressed;
    std::vector<ui::Response> left;
    std::wstring captureFolder;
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
        if (argument.rfind(L"--capture=", 0) == 0)
            captureFolder = argument.substr(10);
        if (argument.rfind(L"--leave=", 0) == 0)
        {
            ui::Response response = ui::PressOn(argument.substr(8), IDCANCEL);
            response.action = ui::Action::Leave;
            left.insert(left.end(), 100, response);
        }
        if (argument.rfind(L"--press=", 0) == 0)
        {
            ui::Response response;
            if (!ParsePress(argument.substr(8), response))
            {
                std::fputs("uidriver.exe: --press=TEXT:BUTTON takes yes, no, ok or cancel\n", stderr);
                return 2;
            }
            pressed.push_back(response);
        }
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
    options.responses = pressed;
    options.responses.insert(options.responses.end(), left.begin(), left.end());
    options.responses.insert(options.responses.end(), 100, answerWithDefault);
    if (!captureFolder.empty())
    {
        // The watcher answers on one thread, so the count needs no lock.
        auto captured = std::make_shared<int>(0);
        for (ui::Response& response : options.responses)
            response.before = [captureFolder, captured](HWND window)
            {
                const std::wstring number = (*captured < 9 ? L"0" : L"") + std::to_wstring(++*captured);
                const std::wstring path = captureFolder + L"\\" + number + L".bmp";
                Print((CaptureWindow(window, path) ? L"Captured " : L"Could not capture ") + path);
            };
    }

    const e2e::RunResult result = e2e::RunProgram(commandLine, options);
    for (const ui::DialogInfo& dialog : result.dialogs)
        Print(L"Box shown and answered: " + dialog.Describe());
    if (result.restartRefused)
        Print(L"The program asked Windows to restart; the UI driver refused it.");
    if (result.timedOut)
    {
        Print(L"The program did not finish within the time-out and was ended.");
        return 255;
    }
    Print(L"Exit code: " + std::to_wstring(result.exitCode));
    std::fflush(stdout);
    return static_cast<int>(result.exitCode);
}
