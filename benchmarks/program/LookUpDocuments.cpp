// The floor of the program's own start-up: a statically linked windowed program that only looks up the
// Documents folder, the one check that start-up must make through Shell32 before the first line.
#include <windows.h>

#include <shlobj.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    wchar_t documents[MAX_PATH] = {};
    return ::SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents) == S_OK ? 0
                                                                                                       : 1;
}
