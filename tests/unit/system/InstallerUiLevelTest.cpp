/*
 * Checks how a setting word becomes a Windows Installer UI level, and how the engine's quiet and
 * background switches override it. InstallerUILevelFromWord maps exactly one lower-case word to a
 * level and otherwise gives back the caller's default. ChooseInstallerUILevel applies the switches
 * on top of that. SetInstallerUILevel hands the chosen level to the installer, and the last test
 * reads it back.
 */
#include "system/InstallerUiLevel.h"

#include "system/MsiLibrary.h"

#include <gtest/gtest.h>

namespace
{
struct WordCase
{
    const wchar_t* word;
    INSTALLUILEVEL level;
};

// Lets gtest name each parameter by its word in failure output.
void PrintTo(const WordCase& c, std::ostream* os)
{
    *os << testing::PrintToString(std::wstring(c.word));
}

class UiLevelWordTest : public testing::TestWithParam<WordCase>
{
};

// No word in these cases maps to this value, so a result equal to it can only be the fallback.
constexpr auto callerDefault = static_cast<INSTALLUILEVEL>(0x7);

TEST_P(UiLevelWordTest, MapsExactSingleWords)
{
    EXPECT_EQ(InstallerUILevelFromWord(GetParam().word, callerDefault), GetParam().level);
}

// Each modifier flag has a word of its own. A change of case, a trailing space, combined words and
// digits all fall back to the default.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiLevelWordTest,
    testing::Values(WordCase{L"default", INSTALLUILEVEL_DEFAULT}, WordCase{L"none", INSTALLUILEVEL_NONE},
                    WordCase{L"basic", INSTALLUILEVEL_BASIC}, WordCase{L"reduced", INSTALLUILEVEL_REDUCED},
                    WordCase{L"full", INSTALLUILEVEL_FULL},
                    WordCase{L"enddialog", static_cast<INSTALLUILEVEL>(0x80)},
                    WordCase{L"progressonly", static_cast<INSTALLUILEVEL>(0x40)},
                    WordCase{L"hidecancel", static_cast<INSTALLUILEVEL>(0x20)},
                    WordCase{L"sourceresonly", static_cast<INSTALLUILEVEL>(0x100)},
                    WordCase{L"", callerDefault}, WordCase{L"Full", callerDefault},
                    WordCase{L"basic ", callerDefault}, WordCase{L"basic|hidecancel", callerDefault},
                    WordCase{L"3", callerDefault}));

struct OverrideCase
{
    bool quiet;
    bool background;
    const wchar_t* word;
    INSTALLUILEVEL level;
};

void PrintTo(const OverrideCase& c, std::ostream* os)
{
    *os << (c.quiet ? "quiet " : "") << (c.background ? "background " : "")
        << testing::PrintToString(std::wstring(c.word));
}

class UiLevelOverrideTest : public testing::TestWithParam<OverrideCase>
{
};

TEST_P(UiLevelOverrideTest, SwitchesOverrideTheWord)
{
    const OverrideCase& c = GetParam();
    SetupEngine engine;
    engine.process.quiet = c.quiet;
    engine.process.background = c.background;
    // Quiet gives BASIC whatever the word is, and background gives NONE and wins over quiet. With
    // neither switch the word is used, and an empty word gives the FULL passed in.
    EXPECT_EQ(ChooseInstallerUILevel(c.word, INSTALLUILEVEL_FULL, engine), c.level);
}

INSTANTIATE_TEST_SUITE_P(Cases, UiLevelOverrideTest,
                         testing::Values(OverrideCase{false, false, L"reduced", INSTALLUILEVEL_REDUCED},
                                         OverrideCase{false, false, L"", INSTALLUILEVEL_FULL},
                                         OverrideCase{true, false, L"full", INSTALLUILEVEL_BASIC},
                                         OverrideCase{true, false, L"", INSTALLUILEVEL_BASIC},
                                         OverrideCase{false, true, L"full", INSTALLUILEVEL_NONE},
                                         OverrideCase{true, true, L"full", INSTALLUILEVEL_NONE}));

// The installer's current level, read without changing it.
INSTALLUILEVEL CurrentInstallerLevel()
{
    // NOCHANGE returns the level in force and leaves it as it is.
    return Msi::SetInternalUI(INSTALLUILEVEL_NOCHANGE, nullptr);
}

TEST(SetInstallerUILevel, HandsTheChosenLevelToWindowsInstaller)
{
    SetupEngine engine;
    EXPECT_EQ(SetInstallerUILevel(L"reduced", INSTALLUILEVEL_FULL, engine), INSTALLUILEVEL_REDUCED);
    EXPECT_EQ(CurrentInstallerLevel(), INSTALLUILEVEL_REDUCED);

    engine.process.quiet = true;
    engine.process.background = true;
    // The level handed over is the one after the switches, not the one the word names.
    EXPECT_EQ(SetInstallerUILevel(L"full", INSTALLUILEVEL_FULL, engine), INSTALLUILEVEL_NONE);
    EXPECT_EQ(CurrentInstallerLevel(), INSTALLUILEVEL_NONE);
}
} // namespace
