// The named message IDs against the message tables: every name of MessageIds.h is a message of every .mc
// file, under the same number, and every table holds the same messages.
#include "ui/MessageIds.h"
#include "SourceTreeFile.h"
#include "ui/SupportedLanguages.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

namespace
{
// Name and number of every enumerator of MessageId, as the header spells them.
std::map<std::string, unsigned long> NamedMessageIds()
{
    const std::string header = ReadSourceTreeFile("src/ui/MessageIds.h");
    const std::size_t start = header.find("enum MessageId");
    const std::size_t end = header.find("};", start);
    std::map<std::string, unsigned long> ids;
    if (start == std::string::npos || end == std::string::npos)
        return ids;
    const std::string body = header.substr(start, end - start);
    static const std::regex enumerator(R"((\w+)\s*=\s*(\d+)\s*,)");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), enumerator); it != std::sregex_iterator();
         ++it)
        ids.emplace((*it)[1].str(), std::stoul((*it)[2].str()));
    return ids;
}

std::set<unsigned long> MessageIdsOfTable(const std::string& tag)
{
    const std::string table = ReadSourceTreeFile("resources/messages/" + tag + ".mc");
    static const std::regex messageId(R"((?:^|\n)MessageId=(\d+))");
    std::set<unsigned long> ids;
    for (auto it = std::sregex_iterator(table.begin(), table.end(), messageId); it != std::sregex_iterator();
         ++it)
        ids.insert(std::stoul((*it)[1].str()));
    return ids;
}

std::string Narrow(std::wstring_view text)
{
    return std::string(text.begin(), text.end());
}

TEST(MessageIds, TheHeaderNamesMessages)
{
    const std::map<std::string, unsigned long> named = NamedMessageIds();
    ASSERT_FALSE(named.empty());
    // Spot checks that the header was read as the compiler reads it.
    EXPECT_EQ(named.at("MessageSetupTitle"), MessageSetupTitle);
    EXPECT_EQ(named.at("MessageLanguageChineseTraditional"), MessageLanguageChineseTraditional);
}

TEST(MessageIds, EveryNameIsAMessageOfEveryTable)
{
    const std::map<std::string, unsigned long> named = NamedMessageIds();
    for (const SupportedLanguage& language : SupportedLanguages())
    {
        const std::string tag = Narrow(language.tag);
        const std::set<unsigned long> table = MessageIdsOfTable(tag);
        ASSERT_FALSE(table.empty()) << tag << ".mc";
        for (const auto& [name, id] : named)
            EXPECT_TRUE(table.count(id)) << name << " = " << id << " is missing from " << tag << ".mc";
    }
}

TEST(MessageIds, EveryTableHoldsTheMessagesOfTheEnglishOne)
{
    const std::set<unsigned long> english = MessageIdsOfTable("en");
    ASSERT_FALSE(english.empty());
    for (const SupportedLanguage& language : SupportedLanguages())
        EXPECT_EQ(MessageIdsOfTable(Narrow(language.tag)), english) << Narrow(language.tag) << ".mc";
}
} // namespace
