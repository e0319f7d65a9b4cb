// The entry of every test program. GoogleTest's Windows threading starts a watcher thread for each thread
// that touches its per-thread state (SCOPED_TRACE and failure reports do, also on the main thread). A
// watcher started near the end of a short test may first run under load after main has returned, while
// the static objects of the runtime and of GoogleTest are being destroyed, and the program crashes after
// its tests passed. ExitProcess ends every other thread before anything is torn down.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    ExitProcess(static_cast<UINT>(result));
}
