// A pinned program held from its check until its process exists: nobody can change, replace or remove the
// file meanwhile, and it is started by the held file's own path.
#include "commands/process/HeldProgram.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// A named change tried against the held program. `succeeds` returns true when Windows lets the
// change through, and `other` is a second file used as the source or the destination of the
// change.
struct Attack
{
    const char* name;
    std::function<bool(const std::wstring& program, const std::wstring& other)> succeeds;
};

void PrintTo(const Attack& attack, std::ostream* os)
{
    *os << attack.name;
}

// Opening the existing file for writing is the whole check: the handle closes at the end of scope
// without a byte written. Any open that the hold's sharing denies fails here and returns false.
bool WriteInto(const std::wstring& path, DWORD share)
{
    const UniqueFileHandle writer(CreateFileW(path.c_str(), GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(writer);
}

// Each entry tries one way to alter the checked file: opening it for writing, truncating it,
// replacing it from Other.exe by rename or copy, moving it away, or deleting it.
const Attack kAttacks[] = {
    {"WriteSharingAll", [](const std::wstring& program, const std::wstring&)
     { return WriteInto(program, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE); }},
    {"TruncateOnOpen",
     [](const std::wstring& program, const std::wstring&)
     {
         // TRUNCATE_EXISTING needs GENERIC_WRITE, so this open is refused whenever writers are
         // shut out.
         const UniqueFileHandle truncated(CreateFileW(program.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                                      nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                                      nullptr));
         return static_cast<bool>(truncated);
     }},
    {"RenameOver", [](const std::wstring& program, const std::wstring& other)
     { return MoveFileExW(other.c_str(), program.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE; }},
    {"CopyOver", [](const std::wstring& program, const std::wstring& other)
     { return CopyFileW(other.c_str(), program.c_str(), FALSE) != FALSE; }},
    {"RenameAway", [](const std::wstring& program, const std::wstring& other)
     { return MoveFileW(program.c_str(), (other + L".moved").c_str()) != FALSE; }},
    {"Delete",
     [](const std::wstring& program, const std::wstring&) { return DeleteFileW(program.c_str()) != FALSE; }},
};

class HeldProgramAttack : public testing::TestWithParam<Attack>
{
  protected:
    // The two files get different bytes, so a replaced program shows up as changed contents.
    HeldProgramAttack()
    {
        WriteBytes(m_program, "checked bytes");
        WriteBytes(m_other, "other bytes");
    }

    ScratchFolder m_scratch;
    // These initializers call m_scratch, so m_scratch must stay declared above them.
    const std::wstring m_program = m_scratch.File(L"Program.exe");
    const std::wstring m_other = m_scratch.File(L"Other.exe");
};

TEST_P(HeldProgramAttack, IsRefusedWhileTheProgramIsHeld)
{
    {
        // The hold lives only in this inner block. Its destruction before the second attempt is
        // what releases the file.
        const std::optional<HeldProgram> held = HoldProgramFile(m_program, "Test");
        ASSERT_TRUE(held.has_value());
        EXPECT_FALSE(GetParam().succeeds(m_program, m_other));
        EXPECT_EQ(ReadBytes(m_program), "checked bytes"); // others may still read it, as a loader does
    }
    // Released once the process exists: the same change then goes through, so the refusal was the hold's.
    EXPECT_TRUE(GetParam().succeeds(m_program, m_other));
}

// Each test is named after its attack's name, which therefore must stay letters only.
INSTANTIATE_TEST_SUITE_P(Attacks, HeldProgramAttack, testing::ValuesIn(kAttacks),
                         [](const testing::TestParamInfo<Attack>& info) { return info.param.name; });

TEST(HeldProgram, IsStartedByTheHeldFilesOwnFullPath)
{
    const ScratchFolder scratch;
    const std::wstring program = scratch.File(L"Program.exe");
    WriteBytes(program, "bytes");
    // The path goes through sub and back up, so it names Program.exe by a different spelling. The
    // sub folder must exist before the hold resolves this path.
    const std::wstring roundabout = scratch.File(L"sub\\..\\Program.exe");
    CreateDirectoryW(scratch.File(L"sub").c_str(), nullptr);

    const std::optional<HeldProgram> held = HoldProgramFile(roundabout, "Test");
    ASSERT_TRUE(held.has_value());
    // The held path must equal the direct path, ignoring case. This shows the hold records the
    // resolved full path rather than the spelling it was given.
    EXPECT_EQ(CompareStringOrdinal(held->path.c_str(), -1, program.c_str(), -1, TRUE), CSTR_EQUAL)
        << testing::PrintToString(held->path);
}

TEST(HeldProgram, AMissingProgramIsNotHeld)
{
    const ScratchFolder scratch;
    // A path that does not exist yields an empty optional, not a hold.
    EXPECT_FALSE(HoldProgramFile(scratch.File(L"Missing.exe"), "Test").has_value());
}
} // namespace
