/*
 * Checks that the script-information text lists its three string-table entries, each ending in LF.
 */
#include "app/ScriptInformation.h"

#include <gtest/gtest.h>

TEST(ScriptInformation, ListsTheStringTableEntries)
{
    EXPECT_EQ(ScriptInformationText(),
              L"Auto Update script URL: https://downloads.solmar.example/setup/Pavex4WebScript.tvxdat\n"
              L"Setup directory: Solmar\n"
              L"Registry Key: Solmar\n");
}
