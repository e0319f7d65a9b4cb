// The console entry of PavexCheck.exe: prints the checker's output to the console as it is, and into a
// file or pipe as UTF-8.

#include "check/PavexCheck.h"
#include "logging/Utf.h"

#include <windows.h>

#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv)
{
    const std::vector<std::wstring> arguments(argv + 1, argv + argc);
    std::wstring output;
    const int code = RunPavexCheck(arguments, output);
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(out, &mode))
        WriteConsoleW(out, output.data(), static_cast<DWORD>(output.size()), &written, nullptr);
    else
    {
        const std::string bytes = Utf16ToUtf8(output);
        WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
    return code;
}
