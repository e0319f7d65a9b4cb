// The entry of every test program. GoogleTest's Windows threading starts a watcher thread for each thread
// that touches its per-thread state (SCOPED_TRACE and failure reports do, also on the main thread). A
// watcher started near the end of a short test may first run under load after main has returned, while
// the static objects of the runtime and of GoogleTest are being destroyed, and the program crashes after
// its tests passed. ExitProcess was not enough: it ends the other threads (one may be killed holding a
// lock) and then still tears down the runtime in the DLLs' detach, where a program crashed once after its
// tests passed. Nothing of a test program needs tearing down once its results are written and flushed,
// so it ends at once with its result.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(result));
    return result; // not reached
}
