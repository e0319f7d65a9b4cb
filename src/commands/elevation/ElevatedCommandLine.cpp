/*
 * Writes the elevated copy's parameters and reads the copy's full command line back.
 * ElevatedParameters emits the switch, the quoted journal, the sequence and parent ID, the
 * optional mode switches and the digest switch. ParseElevatedCommandLine sorts tokens into
 * switches and positional tokens and checks them only at the end. Position 0 is the program's
 * path, so the journal is at 1 and the two numbers at 2 and 3. DigestPrefix serves both sides, so
 * writer and reader agree on the digest switch.
 */
#include "commands/elevation/ElevatedCommandLine.h"

#include "engine/CommandLineTokens.h"
#include "engine/Keywords.h"
#include "logging/Log.h"
#include "logging/Utf.h"

#include <string_view>
#include <vector>

namespace
{
constexpr char Category[] = "ParseCommandLine";

std::wstring SwitchToken(const wchar_t* name)
{
    return std::wstring(L"/") + name;
}

std::wstring DigestPrefix()
{
    return std::wstring(Switches::JournalDigest) + Switches::ValueSeparator;
}

// Decimal digits only, and no more than a DWORD holds.
std::optional<DWORD> DecimalNumber(const std::wstring& text)
{
    // MAXDWORD has ten digits, so a longer text cannot fit and shorter ones cannot overflow the
    // 64-bit accumulator.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    unsigned long long value = 0;
    for (const wchar_t c : text)
    {
        if (c < L'0' || c > L'9')
            return std::nullopt;
        // "42" gives 0*10+4 = 4, then 4*10+2 = 42; "4294967296" passes the length check but fails
        // the range check below.
        value = value * 10 + static_cast<unsigned>(c - L'0');
    }
    if (value > MAXDWORD)
        return std::nullopt;
    return static_cast<DWORD>(value);
}
} // namespace

std::wstring ElevatedParameters(const ElevatedCommandLine& copy)
{
    // The numbers follow the journal as bare decimal tokens, at the positions the parser reads
    // back.
    std::wstring parameters = SwitchToken(Switches::Elevated) + L" \"" + copy.journal + L"\" " +
                              DecimalText(copy.sequence) + L' ' + DecimalText(copy.parentProcessId);
    if (copy.quiet)
        parameters += L' ' + SwitchToken(Switches::Quiet);
    if (copy.background)
        parameters += L' ' + SwitchToken(Switches::Background);
    parameters += L' ' + SwitchToken(Switches::JournalDigest) + Switches::ValueSeparator +
                  Sha256Text(copy.journalDigest);
    return parameters;
}

bool IsJournalDigestSwitch(const std::wstring& switchName)
{
    // The prefix includes the value separator, so the switch name without a value does not match.
    return switchName.starts_with(DigestPrefix());
}

std::optional<ElevatedCommandLine> ParseElevatedCommandLine(const wchar_t* commandLine)
{
    ElevatedCommandLine copy;
    std::vector<std::wstring> positional;
    bool elevated = false;
    std::optional<std::wstring> digestText;
    bool digestRepeated = false;
    for (const std::wstring& token : SplitCommandLine(commandLine))
    {
        if (!IsSwitchToken(token))
        {
            positional.push_back(token);
            continue;
        }
        // Drops the leading '/' or '-'; switches other than these four are skipped without error.
        const std::wstring name = token.substr(1);
        if (name == Switches::Elevated)
            elevated = true;
        else if (name == Switches::Quiet)
            copy.quiet = true;
        else if (name == Switches::Background)
            copy.background = true;
        else if (IsJournalDigestSwitch(name))
        {
            // Any second digest switch, even one repeating the same value, is remembered and
            // rejected below.
            digestRepeated = digestText.has_value();
            digestText = name.substr(DigestPrefix().size());
        }
    }

    // A missing token gives no value here, which the check below treats like a malformed number.
    const std::optional<DWORD> sequence = positional.size() > 2 ? DecimalNumber(positional[2]) : std::nullopt;
    const std::optional<DWORD> parent = positional.size() > 3 ? DecimalNumber(positional[3]) : std::nullopt;
    if (!elevated || positional.size() < 2 || positional[1].empty() || !sequence || !parent)
    {
        LOG_ERROR(Category,
                  L"An elevated instance needs its parent's saved script, a sequence number and the parent's "
                  L"process ID on the command line, aborting.");
        return std::nullopt;
    }
    if (!digestText)
    {
        LOG_ERROR(Category,
                  L"No digest of the parent's saved script on the command line: an elevated instance runs "
                  L"only the script its parent saved, aborting.");
        return std::nullopt;
    }
    const std::optional<Sha256Digest> digest = ParseSha256Text(*digestText);
    // Rejected even when the last digest parses, since the copy must not choose between two.
    if (!digest || digestRepeated)
    {
        LOG_ERROR(Category,
                  L"Malformed digest of the parent's saved script '%s' on the command line, aborting.",
                  digestText->c_str());
        return std::nullopt;
    }
    // The fields are filled only once every check has passed.
    copy.journal = positional[1];
    copy.sequence = *sequence;
    copy.parentProcessId = *parent;
    copy.journalDigest = *digest;
    return copy;
}
