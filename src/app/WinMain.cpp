#include "app/ProcessEntry.h"

#include <cstdlib>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    return RunProcess(instance);
}

// The runtime's default terminate handler prints the exception's demangled type name to a console the
// program does not have, and drags the whole demangler into the executable. Errors end in
// ProcessEntry's handlers; what still reaches terminate only needs to abort.
namespace __gnu_cxx
{
void __verbose_terminate_handler()
{
    std::abort();
}
} // namespace __gnu_cxx
