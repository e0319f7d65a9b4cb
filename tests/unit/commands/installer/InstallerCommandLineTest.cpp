#include "commands/installer/InstallerCommandLine.h"

#include "engine/ScriptLine.h"
#include "engine/SetupEngine.h"

#include <gtest/gtest.h>

#include <cwctype>

namespace
{
struct CommandLineCase
{
    LANGID uiLanguage;
    const wchar_t* line;
    const wchar_t* expected;
};

// A test name: the UI language and the line, letters and digits only.
void PrintTo(const CommandLineCase& c, std::ostream* os)
{
    *os << c.uiLanguage;
    for (const wchar_t* p = c.line; *p != 0; ++p)
        *os << (iswalnum(*p) ? static_cast<char>(*p) : '_');
}

class InstallerCommandLineTest : public testing::TestWithParam<CommandLineCase>
{
};

TEST_P(InstallerCommandLineTest, AppendsTheChosenEmbeddedTransform)
{
    SetupEngine engine;
    engine.transforms.SetLanguageTransform(GetParam().uiLanguage);
    const ScriptLine line(GetParam().line);
    EXPECT_EQ(AppendTransform(line.Get(L"command-line"), ChooseTransform(engine, line)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, InstallerCommandLineTest,
    testing::Values(
        // English needs no transform: the property string goes through untouched, even when empty.
        CommandLineCase{1033, L"install|command-line=A=1 B=2", L"A=1 B=2"},
        CommandLineCase{1033, L"install", L""},
        // The UI language's transform, after the properties, with its leading space and colon.
        CommandLineCase{1034, L"install|command-line=A=1", L"A=1 TRANSFORMS=:es-es.mst"},
        CommandLineCase{1031, L"install", L" TRANSFORMS=:de-de.mst"},
        // The line's own language wins; an unsupported or empty one keeps the UI language's.
        CommandLineCase{1031, L"install|command-line=A=1|transform-langid=1036",
                        L"A=1 TRANSFORMS=:fr-fr.mst"},
        CommandLineCase{1033, L"uninstall|transform-langid=2052", L" TRANSFORMS=:zh-cn.mst"},
        CommandLineCase{1031, L"install|transform-langid=1049", L" TRANSFORMS=:de-de.mst"},
        CommandLineCase{1031, L"install|transform-langid=", L" TRANSFORMS=:de-de.mst"},
        // English by the line means no transform at all, also on a German UI.
        CommandLineCase{1031, L"install|command-line=A=1|transform-langid=1033", L"A=1"}));
} // namespace
