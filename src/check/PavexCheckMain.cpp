// The console entry of PavexCheck.exe: prints the checker's output as UTF-8.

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
    const std::string bytes = Utf16ToUtf8(output);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
              nullptr);
    return code;
}
