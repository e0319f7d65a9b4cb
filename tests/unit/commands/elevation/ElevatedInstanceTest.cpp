// The elevated copy's command line: its place arguments first, then the parent's quiet and background
// switches, so that the copy runs as quietly as its parent.
#include "commands/elevation/ElevatedInstance.h"

#include <gtest/gtest.h>

namespace
{
TEST(ElevatedInstanceParameters, CarryTheJournalSequenceParentAndTheQuietSwitches)
{
    struct Case
    {
        bool quiet;
        bool background;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {false, false, L"/elevated \"C:\\Setup Dir\\s.tvxdat\" 2 1234"},
        {true, false, L"/elevated \"C:\\Setup Dir\\s.tvxdat\" 2 1234 /quiet"},
        {false, true, L"/elevated \"C:\\Setup Dir\\s.tvxdat\" 2 1234 /background"},
        {true, true, L"/elevated \"C:\\Setup Dir\\s.tvxdat\" 2 1234 /quiet /background"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ElevatedInstanceParameters(L"C:\\Setup Dir\\s.tvxdat", 2, 1234, c.quiet, c.background),
                  c.expected);
}
} // namespace
