// LocalizedStringFromResources: the table of the UI language, the English fallback, nothing at all.
#include "MessagesTestSupport.h"
#include "ui/MessageTable.h"
#include "ui/Messages.h"

#include <gtest/gtest.h>

namespace
{
// The text that message 215 is expected to have in `uiLanguage`.
struct Caption
{
    LANGID uiLanguage;
    const wchar_t* text; // message 215
};

void PrintTo(const Caption& caption, std::ostream* out)
{
    *out << caption.uiLanguage;
}

class LocalizedCaption : public testing::TestWithParam<Caption>
{
};

TEST_P(LocalizedCaption, ComesFromTheTableOfTheUiLanguage)
{
    // ScopedUiLanguage holds the parameter's language for the scope of the test body.
    const ScopedUiLanguage language(GetParam().uiLanguage);
    EXPECT_EQ(LocalizedStringFromResources(215), GetParam().text);
}

// Simplified and Traditional Chinese differ: 31748 must not fall back to the Simplified table.
INSTANTIATE_TEST_SUITE_P(
    EveryUiLanguage, LocalizedCaption,
    testing::Values(Caption{English, L"Solmar Setup"}, Caption{Spanish, L"Instalación de Solmar"},
                    Caption{German, L"Solmar-Setup"}, Caption{French, L"Installation de Solmar"},
                    Caption{PortugueseBrazil, L"Instalação do Solmar"},
                    Caption{Korean, L"Solmar 설치 프로그램"}, Caption{ChineseSimplified, L"Solmar 安装程序"},
                    Caption{ChineseTraditional, L"Solmar 安裝程式"}));

TEST(LocalizedStringFromResources, ResolvesDoublePercentInTranslatedTexts)
{
    const ScopedUiLanguage language(German);
    // The table's doubled percent signs come out as single ones, so "%FILENAME%" remains for the
    // caller to fill.
    EXPECT_EQ(LocalizedStringFromResources(219), L"%FILENAME% wird heruntergeladen...");
}

TEST(LocalizedStringFromResources, IsEmptyForAMessageThatNoTableHolds)
{
    for (const LANGID uiLanguage : {English, German, ChineseTraditional})
    {
        const ScopedUiLanguage language(uiLanguage);
        // Message 0 and message 216 are in no table, so both give an empty string under each of
        // the three languages.
        EXPECT_EQ(LocalizedStringFromResources(0), L"");
        EXPECT_EQ(LocalizedStringFromResources(216), L"");
    }
}

TEST(LocalizedStringFromResources, FallsBackToEnglishForALanguageWithoutATable)
{
    // 0x0413 has no table of its own, so the English table's text is returned.
    const ScopedUiLanguage language(0x0413); // Dutch
    EXPECT_EQ(LocalizedStringFromResources(222), L"Do you want to cancel Setup?");
}

class LocalizedStringOfFixture : public testing::Test
{
  protected:
    // The DLL is loaded when the member is initialized, before SetUp runs, so a failed load stops
    // each test here and reports the last error.
    void SetUp() override { ASSERT_TRUE(m_module) << "MessagesFixture.dll not loaded: " << GetLastError(); }
    HMODULE Module() const { return m_module.Get(); }

  private:
    UniqueModule m_module = LoadMessagesFixture();
};

TEST_F(LocalizedStringOfFixture, TakesTheTextOfTheUiLanguageWhenItsTableHoldsIt)
{
    // Message 501 is in both tables, so each language gets its own text.
    EXPECT_EQ(LocalizedString(Module(), 501, German), L"Deutscher Text");
    EXPECT_EQ(LocalizedString(Module(), 501, English), L"English text");
}

TEST_F(LocalizedStringOfFixture, FallsBackToEnglishForAMessageMissingFromTheUiLanguage)
{
    // Message 500 is only in the English table.
    EXPECT_EQ(LocalizedString(Module(), 500, German), L"Only in English");
}

TEST_F(LocalizedStringOfFixture, GivesNothingForAMessageWithAnInsertInsteadOfReadingArguments)
{
    // Message 502 holds an insert, so formatting without arguments fails with
    // ERROR_INVALID_PARAMETER instead of reading any; LocalizedString then gives an empty string
    // under German as well.
    EXPECT_EQ(FormatTableMessage(Module(), 502, 0x09), L"");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(LocalizedString(Module(), 502, German), L"");
}
} // namespace
