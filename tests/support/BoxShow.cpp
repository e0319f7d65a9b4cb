// Test program: shows one message box and exits with the id of the button pressed.
//   BoxShow.exe <caption> <text> <style as decimal>
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4)
        return -1;
    return MessageBoxW(nullptr, argv[2], argv[1], static_cast<UINT>(std::wcstoul(argv[3], nullptr, 10)));
}
