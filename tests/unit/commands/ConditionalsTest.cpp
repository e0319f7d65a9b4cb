/*
 * Runs if-registry-check against a key that does not exist and against the key RegistryTestKey
 * provides: a false check returns false and marks the line success, a true one returns true and
 * leaves the line without a result.
 */
#include "support/RegistryTestKey.h"

#include "commands/Conditionals.h"
#include "engine/ScriptLine.h"

#include <gtest/gtest.h>

namespace
{
ScriptLine IfRegistryCheckLine(const std::wstring& path)
{
    ScriptLine line;
    line.Set(L"", L"if-registry-check");
    line.Set(L"registry-path", path);
    return line;
}

using IfRegistryCheckTest = RegistryTestKey;

TEST_F(IfRegistryCheckTest, FalseSkipsTheBlockAndMarksTheLineDone)
{
    ScriptLine line = IfRegistryCheckLine(L"HKCU\\Software\\PavexTests\\NoSuchKey");
    EXPECT_FALSE(RunCommandIfRegistryCheck(line));
    EXPECT_EQ(line.Get(L"result"), L"success");
}

TEST_F(IfRegistryCheckTest, TrueEntersTheBlockAndLeavesTheResult)
{
    ScriptLine line = IfRegistryCheckLine(RegistryTestPath);
    EXPECT_TRUE(RunCommandIfRegistryCheck(line));
    EXPECT_FALSE(line.Has(L"result"));
}
} // namespace
