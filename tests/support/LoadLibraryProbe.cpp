// Test program: loads each DLL named on its command line with the default search order, as a program
// without any precaution would, and exits with the number it could not load. Beside a planted DLL it
// shows whether the system (under the test's DLL overrides) would load the planted one.
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    int failed = 0;
    for (int i = 1; i < argc; ++i)
    {
        if (LoadLibraryW(argv[i]) == nullptr)
            ++failed;
    }
    return failed;
}
