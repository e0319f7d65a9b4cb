// A payload's pin: the parameter read from a line, and a file checked through its handle against it.
#include "commands/PayloadDigest.h"

#include "engine/ScriptLine.h"
#include "platform/ReadOnlyFile.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
// SHA-256 of "abc" and of the empty message (FIPS 180-2).
constexpr wchar_t kAbc[] = L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
// The "abc" digest in capitals; the MatchInUpperCase row shows hex digits match regardless of
// case.
constexpr wchar_t kAbcUpper[] = L"BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
// A well-formed pin that the file holding "abc" never matches.
constexpr wchar_t kEmpty[] = L"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// The parameters of one line, the kind ReadPayloadDigest must find in them, and whether the
// three-byte file "abc" passes the check.
struct PinCase
{
    const char* name;
    std::wstring parameters; // after the command
    PayloadDigest::Kind kind;
    // True for Absent rows as well: a line without a pin passes any file.
    bool fileOfAbcMatches;
};

void PrintTo(const PinCase& c, std::ostream* os)
{
    *os << c.name;
}

class PinOfAFile : public testing::TestWithParam<PinCase>
{
  protected:
    // Each test writes the three bytes "abc" to payload.bin in its own scratch folder.
    PinOfAFile() { WriteBytes(m_file, "abc"); }

    ScratchFolder m_scratch;
    // Declared after m_scratch because members are built in declaration order and this one needs
    // the folder.
    const std::wstring m_file = m_scratch.File(L"payload.bin");
};

TEST_P(PinOfAFile, IsReadFromTheLineAndChecksTheFileThroughItsHandle)
{
    // The line reads as, e.g., "execute|sha256=ba78…", so only the sha256 parameter may pin.
    const ScriptLine line(L"execute" + GetParam().parameters);
    const PayloadDigest digest = ReadPayloadDigest(line, L"sha256");
    EXPECT_EQ(digest.kind, GetParam().kind);
    // Any sha256 parameter pins, even a malformed one; only Absent leaves the file unpinned.
    EXPECT_EQ(digest.IsPinned(), GetParam().kind != PayloadDigest::Kind::Absent);
    // Only the Malformed kind is rejected here; Absent counts as well formed.
    EXPECT_EQ(IsWellFormed(digest, "Test"), GetParam().kind != PayloadDigest::Kind::Malformed);

    const UniqueFileHandle file = OpenReadOnlyShared(m_file);
    ASSERT_TRUE(file);
    // A malformed pin never matches, so every Malformed row expects false.
    EXPECT_EQ(FileMatchesDigest(digest, file.Get(), m_file, "Test"), GetParam().fileOfAbcMatches);
    // The same check again through the same handle: the digest is taken from the file's first byte.
    EXPECT_EQ(FileMatchesDigest(digest, file.Get(), m_file, "Test"), GetParam().fileOfAbcMatches);
    // The path form opens the file itself and must agree with the handle form.
    EXPECT_EQ(FileAtPathMatchesDigest(digest, m_file, "Test"), GetParam().fileOfAbcMatches);
}

// Sixty-five digits, one too many, so the pin reads as Malformed.
const std::wstring kSixtyFiveDigits = std::wstring(kAbc) + L"0";
// The first digit is replaced by "g", keeping the length at 64.
const std::wstring kNotHex = L"g" + std::wstring(kAbc).substr(1);

INSTANTIATE_TEST_SUITE_P(
    Cases, PinOfAFile,
    testing::Values(
        PinCase{"Absent", L"|program=x", PayloadDigest::Kind::Absent, true},
        PinCase{"Match", std::wstring(L"|sha256=") + kAbc, PayloadDigest::Kind::Digest, true},
        PinCase{"MatchInUpperCase", std::wstring(L"|sha256=") + kAbcUpper, PayloadDigest::Kind::Digest, true},
        PinCase{"Mismatch", std::wstring(L"|sha256=") + kEmpty, PayloadDigest::Kind::Digest, false},
        PinCase{"Empty", L"|sha256=", PayloadDigest::Kind::Malformed, false},
        PinCase{"TooShort", L"|sha256=ba7816bf", PayloadDigest::Kind::Malformed, false},
        PinCase{"TooLong", L"|sha256=" + kSixtyFiveDigits, PayloadDigest::Kind::Malformed, false},
        PinCase{"NotHexadecimal", L"|sha256=" + kNotHex, PayloadDigest::Kind::Malformed, false},
        // Another parameter's digest pins nothing here.
        PinCase{"OtherParameter", std::wstring(L"|lts-script-sha256=") + kEmpty, PayloadDigest::Kind::Absent,
                true}),
    [](const testing::TestParamInfo<PinCase>& info) { return info.param.name; });

// A file that cannot be opened fails a pinned check but passes an unpinned one.
TEST(PinOfAMissingFile, FailsWhenPinnedAndPassesWhenNot)
{
    const ScratchFolder scratch;
    const std::wstring missing = scratch.File(L"missing.bin");
    EXPECT_FALSE(FileAtPathMatchesDigest(
        ReadPayloadDigest(ScriptLine(std::wstring(L"download|sha256=") + kEmpty), L"sha256"), missing,
        "Test"));
    EXPECT_TRUE(
        FileAtPathMatchesDigest(ReadPayloadDigest(ScriptLine(L"download"), L"sha256"), missing, "Test"));
}
} // namespace
