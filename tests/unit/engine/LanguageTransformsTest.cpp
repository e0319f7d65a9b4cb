/*
 * Checks LanguageTransforms. GetBestLanguageId maps any LANGID to one of eight supported ids:
 * first by an exact match, then by the primary language, and otherwise to English, 1033.
 * SetLanguageTransform picks the .mst file name for a UI language, giving none for English or an
 * unsupported id. GetTransformOverride lets a line's transform-langid field replace that choice
 * when the field is a supported decimal id.
 */
#include "engine/LanguageTransforms.h"
#include "engine/ScriptLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
// The LANGID given, and the supported id it must map to.
struct BestLanguageCase
{
    LANGID id;
    LANGID expected;
};

// Prints the id in hex so that a failing case can be matched with the 0x forms in the table.
std::ostream& operator<<(std::ostream& out, const BestLanguageCase& c)
{
    return out << "0x" << std::hex << c.id;
}

class GetBestLanguageIdTest : public ::testing::TestWithParam<BestLanguageCase>
{
};

TEST_P(GetBestLanguageIdTest, MapsToASupportedLanguage)
{
    // A fresh object for each case, so no earlier call can affect the answer.
    LanguageTransforms transforms;
    EXPECT_EQ(transforms.GetBestLanguageId(GetParam().id), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetBestLanguageIdTest,
    ::testing::Values(
        // The supported languages themselves.
        BestLanguageCase{1033, 1033}, BestLanguageCase{1034, 1034}, BestLanguageCase{1031, 1031},
        BestLanguageCase{1036, 1036}, BestLanguageCase{1042, 1042}, BestLanguageCase{1046, 1046},
        BestLanguageCase{2052, 2052}, BestLanguageCase{31748, 31748},
        // Bare primary languages, as the override yields them.
        BestLanguageCase{0x09, 1033}, BestLanguageCase{0x0A, 1034}, BestLanguageCase{0x07, 1031},
        BestLanguageCase{0x0C, 1036}, BestLanguageCase{0x12, 1042}, BestLanguageCase{0x16, 1046},
        BestLanguageCase{0x04, 2052},
        // Other countries through their primary language.
        BestLanguageCase{0x0C0A, 1034}, BestLanguageCase{2057, 1033}, BestLanguageCase{0x0807, 1031},
        BestLanguageCase{0x080C, 1036}, BestLanguageCase{0x0816, 1046},
        // Chinese: only 0x7C04 itself is Traditional.
        BestLanguageCase{1028, 2052}, BestLanguageCase{3076, 2052}, BestLanguageCase{0x1404, 2052},
        // Unsupported languages, with or without a country, fall back to English.
        BestLanguageCase{0x0419, 1033}, BestLanguageCase{0x19, 1033}, BestLanguageCase{0x0413, 1033},
        BestLanguageCase{0, 1033}));

// One object answers every call, including the same id twice, so the test shows that earlier calls
// leave later answers unchanged.
TEST(GetBestLanguageId, RepeatedCallsKeepTheirAnswers)
{
    LanguageTransforms transforms;
    EXPECT_EQ(transforms.GetBestLanguageId(0x0C0A), 1034);
    EXPECT_EQ(transforms.GetBestLanguageId(0x0C0A), 1034);
    EXPECT_EQ(transforms.GetBestLanguageId(1034), 1034);
    EXPECT_EQ(transforms.GetBestLanguageId(0x0419), 1033);
    EXPECT_EQ(transforms.GetBestLanguageId(3076), 2052);
}

struct TransformCase
{
    LANGID id;
    // The expected file name; an empty string means that no transform applies.
    const wchar_t* transform;
};

std::ostream& operator<<(std::ostream& out, const TransformCase& c)
{
    return out << c.id;
}

class SetLanguageTransformTest : public ::testing::TestWithParam<TransformCase>
{
};

TEST_P(SetLanguageTransformTest, ChoosesTheEmbeddedTransform)
{
    LanguageTransforms transforms;
    transforms.SetLanguageTransform(GetParam().id);
    EXPECT_EQ(transforms.UiLanguageTransform(), GetParam().transform);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetLanguageTransformTest,
    ::testing::Values(TransformCase{1033, L""}, TransformCase{1034, L"es-es.mst"},
                      TransformCase{1031, L"de-de.mst"}, TransformCase{1036, L"fr-fr.mst"},
                      TransformCase{1042, L"ko-kr.mst"}, TransformCase{1046, L"pt-br.mst"},
                      TransformCase{2052, L"zh-cn.mst"}, TransformCase{31748, L"zh-tw.mst"},
                      // Not a UI language: no transform.
                      TransformCase{1049, L""}, TransformCase{0x0A, L""}));

class GetTransformOverrideTest : public ::testing::Test
{
  protected:
    // The UI language is set first because the override falls back on that language's transform.
    std::wstring OverrideOn(LANGID uiLanguage, const std::wstring& transformLangId)
    {
        m_transforms.SetLanguageTransform(uiLanguage);
        ScriptLine line;
        line.Set(L"", L"install");
        line.Set(L"transform-langid", transformLangId);
        return m_transforms.GetTransformOverride(line);
    }

    LanguageTransforms m_transforms;
};

TEST_F(GetTransformOverrideTest, SupportedIdReplacesTheUiLanguageTransform)
{
    EXPECT_EQ(OverrideOn(1031, L"1036"), L"fr-fr.mst");
    EXPECT_EQ(OverrideOn(1033, L"31748"), L"zh-tw.mst");
}

TEST_F(GetTransformOverrideTest, UnsupportedIdKeepsTheUiLanguageTransform)
{
    // Text that is not a decimal id, whether a word, an empty string or a hex form, leaves the
    // German transform in place.
    EXPECT_EQ(OverrideOn(1031, L"french"), L"de-de.mst");
    EXPECT_EQ(OverrideOn(1031, L""), L"de-de.mst");
    EXPECT_EQ(OverrideOn(1031, L"0x040C"), L"de-de.mst");
    // 1049 has no transform, so with an English UI the result stays empty.
    EXPECT_EQ(OverrideOn(1033, L"1049"), L"");
}

TEST_F(GetTransformOverrideTest, EnglishMeansNoTransform)
{
    // An override of 1033 clears the transform even when the UI language is German.
    EXPECT_EQ(OverrideOn(1031, L"1033"), L"");
    EXPECT_EQ(OverrideOn(1033, L"1033"), L"");
}

TEST_F(GetTransformOverrideTest, IdIsNotTruncatedTo16Bits)
{
    // 0x10000 + 1036 is 66572; cut to 16 bits it would become 1036 and yield fr-fr.mst, so keeping
    // de-de.mst proves the whole number is checked.
    EXPECT_EQ(OverrideOn(1031, std::to_wstring(0x10000 + 1036)), L"de-de.mst");
}
} // namespace
