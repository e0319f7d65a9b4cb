// The floor of a program's start-up: a statically linked windowed program that only returns.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    return 0;
}
