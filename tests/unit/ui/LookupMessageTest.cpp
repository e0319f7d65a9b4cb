// LookupMessage: message id text and script text under different UI languages.
#include "MessagesTestSupport.h"
#include "ui/Messages.h"

#include <gtest/gtest.h>

namespace
{
// `messageIdText` is the raw ID text and `scriptText` the text the script supplies; `expected` is
// what LookupMessage should return.
struct Lookup
{
    const char* name;
    LANGID uiLanguage;
    const wchar_t* messageIdText;
    const wchar_t* scriptText;
    const wchar_t* expected;
};

void PrintTo(const Lookup& lookup, std::ostream* out)
{
    *out << lookup.name;
}

class LookupMessageCase : public testing::TestWithParam<Lookup>
{
};

TEST_P(LookupMessageCase, ChoosesTheTextToShow)
{
    const ScopedUiLanguage language(GetParam().uiLanguage);
    // The UI language is set before the lookup, since under English a non-empty script text wins
    // over the table, while under other languages the table wins.
    EXPECT_EQ(LookupMessage(GetParam().messageIdText, GetParam().scriptText), GetParam().expected);
}

// Rules shown here: an empty, non-numeric or negative ID, or an ID no table holds, gives the
// script text; leading blanks and a '+' are accepted and trailing text is ignored, so " \t248
// (Cancel)" reads as 248 and gives "Abbrechen" under German; in English an empty script text falls
// back to the table.
const Lookup Lookups[] = {
    {"NoIdGivesScriptText", English, L"", L"Script title", L"Script title"},
    {"NoIdAndNoScriptTextGiveNothing", German, L"", L"", L""},
    {"EnglishMatchingScriptText", English, L"215", L"Solmar Setup", L"Solmar Setup"},
    {"EnglishScriptTextOverridesTable", English, L"215", L"Contoso Setup", L"Contoso Setup"},
    {"EnglishEmptyScriptTextUsesTable", English, L"215", L"", L"Solmar Setup"},
    {"EnglishComparesAfterFormatting", English, L"219", L"Downloading %FILENAME%...",
     L"Downloading %FILENAME%..."},
    {"GermanIgnoresScriptText", German, L"215", L"Contoso Setup", L"Solmar-Setup"},
    {"GermanIgnoresMatchingEnglishText", German, L"222", L"Do you want to cancel Setup?",
     L"Möchten Sie das Setup abbrechen?"},
    {"TraditionalChinese", ChineseTraditional, L"248", L"Cancel", L"取消"},
    {"NonNumericIdGivesScriptText", English, L"Name", L"Script name", L"Script name"},
    {"NonNumericIdUnderGerman", German, L"Name", L"Script name", L"Script name"},
    {"NonNumericIdWithoutScriptText", German, L"Name", L"", L""},
    {"LeadingSpaceAndTrailingText", German, L" \t248 (Cancel)", L"Cancel", L"Abbrechen"},
    {"PlusSign", German, L"+248", L"Cancel", L"Abbrechen"},
    {"NegativeIdGivesScriptText", German, L"-248", L"Cancel", L"Cancel"},
    {"IdInTheGapGivesScriptText", German, L"216", L"Gap", L"Gap"},
    {"IdInNoTableUnderEnglish", English, L"999", L"Script text", L"Script text"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LookupMessageCase, testing::ValuesIn(Lookups),
                         [](const testing::TestParamInfo<Lookup>& info)
                         { return std::string(info.param.name); });
} // namespace
