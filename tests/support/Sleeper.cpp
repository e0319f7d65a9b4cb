// Test program: stays alive without any window for the given milliseconds (default 30 s), so that
// tests can place a process of a chosen name beside the program under test.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    Sleep(argc > 1 ? static_cast<DWORD>(std::wcstoul(argv[1], nullptr, 10)) : 30000);
    return 0;
}
