/*
 * Tests how SetLanguageOverride and GetLanguageOverride store and read the UI language override
 * under OverrideTestKey. Writing stores a short language tag as REG_SZ, or an empty string for an
 * unsupported ID. Reading maps the tag back to an ID, which LanguageTransforms turns into the full
 * language again. The fixture's `m_key` opens the same path, so tests can read the raw value back
 * or plant their own. Reading is case-sensitive, ignores the value type and yields 0 when nothing
 * usable is found, while a key that can't be created throws _com_error.
 */
#include "ui/LanguageOverride.h"
#include "engine/LanguageTransforms.h"
#include "support/ScratchRegistryKey.h"

#include <comdef.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{
const std::wstring OverrideTestKey = L"Software\\PavexTests\\LanguageOverride";
constexpr wchar_t OverrideValueName[] = L"UserInterfaceLanguage";

class LanguageOverrideTest : public ::testing::Test
{
  protected:
    // The stored value as raw bytes (as stored: RegGetValueW would add a terminator) and its type.
    std::vector<BYTE> StoredValue(DWORD& type) const
    {
        DWORD size = 0;
        if (RegQueryValueExW(m_key.Key(), OverrideValueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            return {};
        std::vector<BYTE> data(size);
        if (RegQueryValueExW(m_key.Key(), OverrideValueName, nullptr, &type, data.data(), &size) !=
            ERROR_SUCCESS)
            return {};
        // The second query reports how many bytes it wrote, and the buffer is cut to that count.
        data.resize(size);
        return data;
    }

    ScratchRegistryKey m_key{OverrideTestKey};
};

// `language` is the full ID written, `value` the text expected in the registry, and `readBack` the
// ID that reading returns.
struct RoundTripCase
{
    LANGID language;
    const wchar_t* value;
    LANGID readBack;
};

std::ostream& operator<<(std::ostream& out, const RoundTripCase& c)
{
    return out << c.language;
}

class LanguageOverrideRoundTrip : public LanguageOverrideTest,
                                  public ::testing::WithParamInterface<RoundTripCase>
{
};

// Checks three things: the stored text ends in exactly one terminator, the value reads back as
// `readBack`, and that ID maps back to the full language.
TEST_P(LanguageOverrideRoundTrip, StoresTheValueAndReadsItBack)
{
    const RoundTripCase& c = GetParam();
    SetLanguageOverride(OverrideTestKey, c.language);

    DWORD type = 0;
    const std::vector<BYTE> stored = StoredValue(type);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    const std::wstring expected = c.value;
    // For "en" this is (2 + 1) × 2 = 6 bytes.
    ASSERT_EQ(stored.size(), (expected.size() + 1) * sizeof(wchar_t)) << "terminator included";
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(stored.data())), expected);

    const LANGID override = GetLanguageOverride(OverrideTestKey);
    EXPECT_EQ(override, c.readBack);
    EXPECT_EQ(LanguageTransforms().GetBestLanguageId(override), c.language);
}

// 1033 is stored as "en", reads back as 0x09 and maps to 1033 again; "zh-hant" reads back as
// 0x7C04, which is 31748 itself rather than a bare primary language.
INSTANTIATE_TEST_SUITE_P(EightLanguages, LanguageOverrideRoundTrip,
                         ::testing::Values(RoundTripCase{1033, L"en", 0x09}, RoundTripCase{1034, L"es", 0x0A},
                                           RoundTripCase{1031, L"de", 0x07}, RoundTripCase{1036, L"fr", 0x0C},
                                           RoundTripCase{1046, L"pt-br", 0x16},
                                           RoundTripCase{1042, L"ko", 0x12},
                                           RoundTripCase{2052, L"zh-hans", 0x04},
                                           RoundTripCase{31748, L"zh-hant", 0x7C04}));

// 1049 is not among the eight languages, so it overwrites the earlier "de" with a single
// terminator, two zero bytes, and reads back as no override.
TEST_F(LanguageOverrideTest, OtherLanguageStoresEmptyTextThatReadsAsNoOverride)
{
    SetLanguageOverride(OverrideTestKey, 1031);
    SetLanguageOverride(OverrideTestKey, 1049);
    DWORD type = 0;
    const std::vector<BYTE> stored = StoredValue(type);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(stored, std::vector<BYTE>(sizeof(wchar_t), 0));
    EXPECT_EQ(GetLanguageOverride(OverrideTestKey), 0);
}

TEST_F(LanguageOverrideTest, PrimaryLanguageIsNotAUiLanguage)
{
    // Only full ids are written; the bare primary language that reading yields is not one.
    SetLanguageOverride(OverrideTestKey, 0x07);
    // 0x07 is what reading German yields, but as input it matches none of the eight full IDs, so
    // an empty text is stored.
    EXPECT_EQ(GetLanguageOverride(OverrideTestKey), 0);
}

TEST_F(LanguageOverrideTest, ValuesAreMatchedCaseSensitively)
{
    // Exact matching: other capitalization, a trailing space or a full language name all read as
    // no override.
    for (const wchar_t* value : {L"DE", L"De", L"pt-BR", L"zh-Hant", L"de ", L"german"})
    {
        m_key.SetString(OverrideValueName, value);
        EXPECT_EQ(GetLanguageOverride(OverrideTestKey), 0) << ::testing::PrintToString(std::wstring(value));
    }
}

TEST_F(LanguageOverrideTest, ValueTypeIsNotChecked)
{
    // A REG_EXPAND_SZ value is read just like REG_SZ.
    m_key.SetString(OverrideValueName, L"ko", REG_EXPAND_SZ);
    EXPECT_EQ(GetLanguageOverride(OverrideTestKey), 0x12);
}

TEST_F(LanguageOverrideTest, MissingKeyOrValueIsNoOverride)
{
    // Neither a missing value nor a missing subkey throws; both read as 0.
    EXPECT_EQ(GetLanguageOverride(OverrideTestKey), 0);
    EXPECT_EQ(GetLanguageOverride(OverrideTestKey + L"\\Missing"), 0);
}

TEST_F(LanguageOverrideTest, ValueLongerThanTheBufferIsNoOverride)
{
    // 302 characters are more than the reader's buffer holds, so the result is 0 rather than a
    // cut-down "en".
    m_key.SetString(OverrideValueName, L"en" + std::wstring(300, L' '));
    EXPECT_EQ(GetLanguageOverride(OverrideTestKey), 0);
}

TEST_F(LanguageOverrideTest, SettingCreatesTheKey)
{
    const std::wstring nested = OverrideTestKey + L"\\Product";
    // Writing creates the missing subkey, and the value can then be read from it.
    SetLanguageOverride(nested, 1036);
    EXPECT_EQ(GetLanguageOverride(nested), 0x0C);
}

TEST_F(LanguageOverrideTest, KeyThatCannotBeCreatedRaises)
{
    // A key name component is limited to 255 characters.
    const std::wstring tooLong = OverrideTestKey + L"\\" + std::wstring(300, L'k');
    // Unlike reading, which reports failures as 0, writing raises _com_error when the key can't be
    // created.
    EXPECT_THROW(SetLanguageOverride(tooLong, 1033), _com_error);
}

TEST(ProductKeyPath, IsTheProductKeyBelowSoftware)
{
    EXPECT_EQ(ProductKeyPath(), L"Software\\Solmar");
}
} // namespace
