// Every table holds every message, keeps the placeholders of the English text and names the languages.
#include "ui/MessageTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace
{
// One message table as the suite's parameter: language is the id handed to FormatTableMessage, and
// totalBeforeTransferred says whether message 220 puts the total before the transferred count.
struct Table
{
    const char* tag;
    DWORD language;
    DWORD ownEntry;         // the entry of 301-308 that names the table's own language
    const wchar_t* ownName; // that entry: the native name alone
    bool totalBeforeTransferred;
};

// Lets gtest print a failing parameter as its tag instead of as raw bytes.
void PrintTo(const Table& table, std::ostream* out)
{
    *out << table.tag;
}

const Table Tables[] = {
    {"en", 0x09, 301, L"English", false},
    {"es", 0x0A, 302, L"Español", false},
    {"de", 0x07, 303, L"Deutsch", false},
    {"fr", 0x0C, 304, L"Français", false},
    {"ptbr", 0x0416, 305, L"Português do Brasil", false},
    {"ko", 0x12, 306, L"한국어", true},
    {"zhhans", 0x04, 307, L"简体中文", true},
    {"zhhant", 0x0404, 308, L"繁體中文", true},
};

// Native names in parentheses after the language entries 301-308 of the other languages.
const wchar_t* const NativeNames[] = {
    L"English", L"español",  L"Deutsch", L"Français", L"português do Brasil",
    L"한국어",  L"简体中文", L"繁體中文"};

// The ids every table must hold are 215, 217 to 248, 301 to 308 and 320, which makes 42 ids; 216
// is left out because a separate test expects it to be absent.
std::vector<DWORD> MessageIds()
{
    std::vector<DWORD> ids{215};
    for (DWORD id = 217; id <= 248; ++id)
        ids.push_back(id);
    for (DWORD id = 301; id <= 308; ++id)
        ids.push_back(id);
    ids.push_back(320); // the refusal to run beside a ".local" redirection
    return ids;
}

std::vector<std::wstring> Placeholders(const std::wstring& text)
{
    // A placeholder is an uppercase word with hyphens between percent signs, such as
    // %BYTES-TOTAL%, so a lone percent sign or a numbered insert like %1 is not counted.
    static const std::wregex placeholder(L"%[A-Z-]+%");
    std::vector<std::wstring> found;
    for (auto it = std::wsregex_iterator(text.begin(), text.end(), placeholder);
         it != std::wsregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

std::wstring Message(DWORD id, DWORD language)
{
    return FormatTableMessage(GetModuleHandleW(nullptr), id, language);
}

class MessageTable : public testing::TestWithParam<Table>
{
};

TEST_P(MessageTable, HoldsEveryMessageAsFinishedText)
{
    for (const DWORD id : MessageIds())
    {
        const std::wstring text = Message(id, GetParam().language);
        EXPECT_FALSE(text.empty()) << "message " << id;
        // A finished text has every doubled percent sign resolved and carries no carriage return
        // or line feed, so no trailing line break is left over.
        EXPECT_EQ(text.find(L"%%"), std::wstring::npos) << "message " << id;
        EXPECT_EQ(text.find_first_of(L"\r\n"), std::wstring::npos) << "message " << id;
    }
}

TEST_P(MessageTable, KeepsThePlaceholdersOfTheEnglishText)
{
    for (const DWORD id : MessageIds())
    {
        std::vector<std::wstring> english = Placeholders(Message(id, 0x09));
        std::vector<std::wstring> translated = Placeholders(Message(id, GetParam().language));
        // Sorting both lists compares them as multisets: a translation may reorder the
        // placeholders, as message 220 does, but must keep each one exactly as often as the
        // English text does.
        std::sort(english.begin(), english.end());
        std::sort(translated.begin(), translated.end());
        EXPECT_EQ(translated, english) << "message " << id;
    }
}

TEST_P(MessageTable, OrdersTheDownloadSizeForItsLanguage)
{
    const std::wstring text = Message(220, GetParam().language);
    const size_t transferred = text.find(L"%BYTES-TRANSFERRED%");
    const size_t total = text.find(L"%BYTES-TOTAL%");
    ASSERT_NE(transferred, std::wstring::npos);
    ASSERT_NE(total, std::wstring::npos);
    // For English, "%BYTES-TRANSFERRED% of %BYTES-TOTAL% MB" has transferred at 0 and total
    // further on, so total < transferred is false, which matches the row's false; the ko, zhhans
    // and zhhant rows expect true.
    EXPECT_EQ(total < transferred, GetParam().totalBeforeTransferred) << testing::PrintToString(text);
}

TEST_P(MessageTable, NamesItsOwnLanguageNativelyAndTheOthersWithTheirNativeNames)
{
    for (DWORD id = 301; id <= 308; ++id)
    {
        const std::wstring text = Message(id, GetParam().language);
        if (id == GetParam().ownEntry)
        {
            EXPECT_EQ(text, GetParam().ownName);
            continue;
        }
        // id - 301 maps 301 to 308 onto NativeNames 0 to 7, in the same order as Tables; for
        // example, entry 302 in the German table must end in " (español)".
        const std::wstring suffix = std::wstring(L" (") + NativeNames[id - 301] + L")";
        // A text at least as long as the suffix would make the unsigned subtraction wrap, and it
        // would leave no name before the parentheses, so the loop stops here.
        ASSERT_GT(text.size(), suffix.size()) << "message " << id;
        EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix) << "message " << id;
    }
}

// Names each instance after its tag, so a failure reads as AllLanguages/MessageTable.<test>/ko.
INSTANTIATE_TEST_SUITE_P(AllLanguages, MessageTable, testing::ValuesIn(Tables),
                         [](const testing::TestParamInfo<Table>& info)
                         { return std::string(info.param.tag); });

TEST(MessageTables, EnglishTextsResolveDoublePercentAndEndAtPercentZero)
{
    EXPECT_EQ(Message(219, 0x09), L"Downloading %FILENAME%...");
    EXPECT_EQ(Message(220, 0x09), L"%BYTES-TRANSFERRED% of %BYTES-TOTAL% MB");
    EXPECT_EQ(
        Message(235, 0x09),
        L"The installer file for \"%NAME%\" was corrupted during the download. Please run Setup again.");
}

// Message 216 must come back empty in every table, which is also why MessageIds skips it.
TEST(MessageTables, HaveNoMessage216)
{
    for (const Table& table : Tables)
        EXPECT_EQ(Message(216, table.language), L"") << table.tag;
}
} // namespace
