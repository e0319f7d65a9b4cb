// The one table of UI languages: its lookups, and the resource build's list of message tables, which
// must store each table under the language the program looks it up in.
#include "ui/SupportedLanguages.h"
#include "SourceTreeFile.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

namespace
{
// Casts each wide character to char, so only plain ASCII, such as the tags, survives intact.
std::string Narrow(std::wstring_view text)
{
    return std::string(text.begin(), text.end());
}

// "tag|0xPP, 0xSS" entries of MESSAGE_TABLES in resources/CMakeLists.txt, as tag -> language id.
std::map<std::string, WORD> BuiltMessageTables()
{
    const std::string script = ReadSourceTreeFile("resources/CMakeLists.txt");
    // The list runs from "set(MESSAGE_TABLES" to the first ')' after it; when either is missing
    // the map stays empty and the size check in the test below fails.
    const std::size_t start = script.find("set(MESSAGE_TABLES");
    const std::size_t end = script.find(')', start);
    std::map<std::string, WORD> tables;
    if (start == std::string::npos || end == std::string::npos)
        return tables;
    const std::string list = script.substr(start, end - start);
    // For an entry such as "pt-br|0x16, 0x01", group 1 is the tag and groups 2 and 3 are the hex
    // primary and sub ids.
    static const std::regex entry(R"re("([a-z-]+)\|0x([0-9A-Fa-f]+),\s*0x([0-9A-Fa-f]+)")re");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), entry); it != std::sregex_iterator(); ++it)
    {
        const auto primary = static_cast<WORD>(std::stoul((*it)[2].str(), nullptr, 16));
        const auto sub = static_cast<WORD>(std::stoul((*it)[3].str(), nullptr, 16));
        // MAKELANGID puts the sub id above the ten primary bits: 0x16 and 0x01 give 0x0416.
        // emplace keeps the first of two entries with the same tag, so a duplicate shrinks the map
        // and fails the size check.
        tables.emplace((*it)[1].str(), MAKELANGID(primary, sub));
    }
    return tables;
}

TEST(SupportedLanguages, TheResourceBuildStoresEachTableUnderItsLookupLanguage)
{
    const std::map<std::string, WORD> built = BuiltMessageTables();
    // Equal sizes plus a hit for every tag give a one-to-one match between built tables and
    // supported languages.
    ASSERT_EQ(built.size(), SupportedLanguages().size());
    for (const SupportedLanguage& language : SupportedLanguages())
    {
        const std::string tag = Narrow(language.tag);
        ASSERT_TRUE(built.count(tag)) << tag << " has no message table in the resource build";
        EXPECT_EQ(built.at(tag), language.tableLanguage) << tag;
    }
}

TEST(SupportedLanguages, EachFactBelongsToOneLanguage)
{
    std::set<LANGID> languages;
    std::set<LANGID> neutral;
    std::set<std::wstring_view> tags;
    std::set<MessageId> names;
    std::set<std::wstring_view> transforms;
    for (const SupportedLanguage& language : SupportedLanguages())
    {
        // insert reports false for a value already seen, so each of the five fields must differ
        // from row to row.
        EXPECT_TRUE(languages.insert(language.language).second) << Narrow(language.tag);
        EXPECT_TRUE(neutral.insert(language.neutralLanguage).second) << Narrow(language.tag);
        EXPECT_TRUE(tags.insert(language.tag).second) << Narrow(language.tag);
        EXPECT_TRUE(names.insert(language.nameMessage).second) << Narrow(language.tag);
        EXPECT_TRUE(transforms.insert(language.transform).second) << Narrow(language.tag);
    }
    // The first row must be English with an empty transform.
    EXPECT_EQ(SupportedLanguages().front().language, EnglishLanguage);
    EXPECT_TRUE(SupportedLanguages().front().transform.empty());
}

struct LookupCase
{
    LANGID id;
    LANGID exact;          // FindSupportedLanguage, 0 for none
    LANGID exactOrNeutral; // FindLanguageOrNeutral, 0 for none
};

void PrintTo(const LookupCase& c, std::ostream* out)
{
    *out << "0x" << std::hex << c.id;
}

class SupportedLanguageLookup : public testing::TestWithParam<LookupCase>
{
};

// Maps "no row" to 0, so both lookups can be compared against the plain ids in LookupCase.
LANGID LanguageOf(const SupportedLanguage* entry)
{
    return entry != nullptr ? entry->language : 0;
}

TEST_P(SupportedLanguageLookup, FindsTheRowOfAnExactOrNeutralId)
{
    EXPECT_EQ(LanguageOf(FindSupportedLanguage(GetParam().id)), GetParam().exact);
    EXPECT_EQ(LanguageOf(FindLanguageOrNeutral(GetParam().id)), GetParam().exactOrNeutral);
}

// A bare primary id such as 0x09 or 0x16 has no exact row but resolves through the neutral lookup,
// while 0x0404 and 0x0809 resolve to nothing: the lookup id 31748 and its table language 0x0404
// are different values.
INSTANTIATE_TEST_SUITE_P(Ids, SupportedLanguageLookup,
                         testing::Values(LookupCase{1033, 1033, 1033}, LookupCase{0x09, 0, 1033},
                                         LookupCase{0x16, 0, 1046}, LookupCase{0x0416, 1046, 1046},
                                         // Bare Chinese is Simplified; only 0x7C04 is Traditional.
                                         LookupCase{0x04, 0, 2052}, LookupCase{0x7C04, 31748, 31748},
                                         LookupCase{0x0404, 0, 0}, LookupCase{0x0809, 0, 0},
                                         LookupCase{0, 0, 0}));

TEST(SupportedLanguages, FindsARowByItsOverrideValueExactly)
{
    // The tag match is exact and case-sensitive: "PT-BR" and the empty tag find no row.
    ASSERT_NE(FindLanguageByTag(L"pt-br"), nullptr);
    EXPECT_EQ(FindLanguageByTag(L"pt-br")->language, 1046);
    EXPECT_EQ(FindLanguageByTag(L"PT-BR"), nullptr);
    EXPECT_EQ(FindLanguageByTag(L""), nullptr);
}

TEST(SupportedLanguages, MessageTableLanguagePassesOtherIdsThrough)
{
    // Ids with a row map to their table language, for example 31748 to 0x0404, while an id with no
    // row, such as 0x0419, comes back unchanged.
    EXPECT_EQ(MessageTableLanguage(31748), 0x0404);
    EXPECT_EQ(MessageTableLanguage(1046), 0x0416);
    EXPECT_EQ(MessageTableLanguage(0x0419), 0x0419);
}
} // namespace
