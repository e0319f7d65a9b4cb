// The message box style and log label chosen for an icon word.
#include "ui/MessageBoxIcon.h"

#include <gtest/gtest.h>

namespace
{
// `style` is the caller's style going in; `expectedStyle`, `expectedLabel` and `unrecognized` are
// what ChooseMessageBoxIcon should return for it.
struct IconCase
{
    const char* name;
    const wchar_t* word;
    UINT style;
    UINT expectedStyle;
    const wchar_t* expectedLabel;
    bool unrecognized;
};

void PrintTo(const IconCase& icon, std::ostream* out)
{
    *out << icon.name;
}

class IconWord : public testing::TestWithParam<IconCase>
{
};

TEST_P(IconWord, ChoosesStyleAndLabel)
{
    const MessageBoxIcon icon = ChooseMessageBoxIcon(GetParam().word, GetParam().style);
    EXPECT_EQ(icon.style, GetParam().expectedStyle);
    EXPECT_STREQ(icon.label, GetParam().expectedLabel);
    EXPECT_EQ(icon.unrecognized, GetParam().unrecognized);
}

// A known word clears the icon bits and sets its own while keeping the buttons and the 0x10000
// bit: "error" with 0x10084 gives 0x10014. An empty or unknown word keeps the caller's style, adds
// 0x10000 and is labelled "a Pavex". Matching is case-sensitive, so "Info" counts as unknown.
const IconCase IconCases[] = {
    {"NoneShowsNoIcon", L"none", 0x80, 0x00, L"no", false},
    {"Info", L"info", 0x80, 0x40, L"an information", false},
    {"Warning", L"warning", 0x80, 0x30, L"a warning", false},
    {"Error", L"error", 0x80, 0x10, L"an error", false},
    {"EmptyKeepsProgramIconInForeground", L"", 0x80, 0x10080, L"a Pavex", false},
    {"EmptyWithYesNo", L"", 0x84, 0x10084, L"a Pavex", false},
    {"EmptyWithQuestionIcon", L"", 0x124, 0x10124, L"a Pavex", false},
    {"CaseDifferingInfoIsUnknown", L"Info", 0x80, 0x10080, L"a Pavex", true},
    {"UnknownWord", L"question", 0x84, 0x10084, L"a Pavex", true},
    {"NamedWordKeepsCallersForegroundFlag", L"error", 0x10084, 0x10014, L"an error", false},
    {"NoneKeepsButtons", L"none", 0x10084, 0x10004, L"no", false},
    {"NamedWordAddsToButtons", L"info", 0x84, 0x44, L"an information", false},
};

INSTANTIATE_TEST_SUITE_P(Words, IconWord, testing::ValuesIn(IconCases),
                         [](const testing::TestParamInfo<IconCase>& info)
                         { return std::string(info.param.name); });
} // namespace
