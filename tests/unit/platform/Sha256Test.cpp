// SHA-256 through the system provider: known answers, a file read from its start, and the digest text.
#include "platform/Sha256.h"
#include "platform/UniqueHandle.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cwctype>

#include <string>
#include <vector>

namespace
{
// One known answer: the message bytes, and the lower-case hex text that its digest should print
// as.
struct KnownAnswer
{
    std::string input;
    std::wstring digest;
};

// FIPS 180-2 examples, and the empty message.
const KnownAnswer KnownAnswers[] = {
    {"", L"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     L"248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
};

TEST(Sha256, GivesTheKnownDigestOfBytes)
{
    for (const KnownAnswer& answer : KnownAnswers)
    {
        // Hashes the bytes in memory. Each digest must come back present before its text is
        // compared.
        const std::optional<Sha256Digest> digest = Sha256OfBytes(answer.input.data(), answer.input.size());
        ASSERT_TRUE(digest.has_value()) << answer.input;
        EXPECT_EQ(Sha256Text(*digest), answer.digest) << answer.input;
    }
}

TEST(Sha256, ReadsAFileFromItsFirstByteWhateverItsPointer)
{
    const ScratchFolder folder;
    const std::wstring path = folder.File(L"payload.bin");
    // Larger than one read, so the digest spans several chunks.
    std::vector<char> bytes(200000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + 3);
    {
        // The write handle closes at the end of this block, before the file is opened again. It
        // was opened with no sharing, so a second open while it lived would fail.
        const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    }
    const UniqueHandle file(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file);
    LARGE_INTEGER middle{};
    middle.QuadPart = 1000;
    // Leaves the file pointer 1000 bytes in. A hash that read from the current position would miss
    // the start and differ from the in-memory digest.
    ASSERT_TRUE(SetFilePointerEx(file.Get(), middle, nullptr, FILE_BEGIN));

    const std::optional<Sha256Digest> ofFile = Sha256OfFile(file.Get());
    const std::optional<Sha256Digest> ofBytes = Sha256OfBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(ofFile.has_value());
    ASSERT_TRUE(ofBytes.has_value());
    // Equal digests show that Sha256OfFile reads all 200000 bytes from offset zero.
    EXPECT_EQ(*ofFile, *ofBytes);
}

TEST(Sha256, ParsesSixtyFourHexDigitsOfEitherCaseOnly)
{
    const std::wstring lower = L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    std::wstring upper = lower;
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    ASSERT_TRUE(ParseSha256Text(lower).has_value());
    ASSERT_TRUE(ParseSha256Text(upper).has_value());
    // Parsing accepts upper case, but the text printed back from the parsed digest is lower case.
    EXPECT_EQ(Sha256Text(*ParseSha256Text(upper)), lower);

    // Each of these is refused: the empty text, 63 digits, 65 digits, a non-hex letter, and a
    // leading space. The last one has a 0x prefix that keeps the length at 64 characters but
    // leaves only 62 digits.
    const std::wstring notDigests[] = {
        L"",
        lower.substr(1),
        lower + L"0",
        L"ga7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
        L" a7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
        L"0xba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015",
    };
    for (const std::wstring& text : notDigests)
        EXPECT_FALSE(ParseSha256Text(text).has_value()) << text;
}
} // namespace
