/*
 * Maps each finding code to its severity and one-line summary, and turns findings into
 * compiler-style text and an exit code. The catalogue is a static array: DiagnosticCatalogue
 * exposes it as a span, and SeverityOf searches it by code. FormatDiagnostic combines the
 * position, the severity word from SeverityOf, the padded number from CodeText and the finding's
 * text, so it depends on every code having its catalogue entry.
 */
#include "check/Diagnostic.h"

#include "logging/Utf.h"

#include <algorithm>
#include <array>

namespace
{
// Entries are kept in number order because DiagnosticCatalogue hands this array out as it stands.
// Adding a code to the enum without a row here makes SeverityOf treat it as an error.
constexpr std::array Catalogue = {
    DiagnosticInfo{DiagnosticCode::CannotOpen, Severity::Error, L"The file cannot be opened or read."},
    DiagnosticInfo{DiagnosticCode::NotUtf16, Severity::Error,
                   L"The file is not UTF-16 little-endian text (UTF-8, big-endian or 8-bit text)."},
    DiagnosticInfo{DiagnosticCode::NoByteOrderMark, Severity::Warning,
                   L"UTF-16 little-endian text without its byte order mark."},
    DiagnosticInfo{DiagnosticCode::UnreadableText, Severity::Error,
                   L"A line holds a character the program cannot read (NUL, a broken surrogate pair, an odd "
                   L"last byte)."},
    DiagnosticInfo{DiagnosticCode::UnknownCommand, Severity::Error,
                   L"Unknown command; the nearest known one is suggested."},
    DiagnosticInfo{DiagnosticCode::CommandDoesNothing, Severity::Warning,
                   L"A reserved word without behaviour (`sleep`, `if-reboot-now`): the line does nothing."},
    DiagnosticInfo{DiagnosticCode::NoCommand, Severity::Error,
                   L"A line of named fields only: it has no command and is marked \"failure\"."},
    DiagnosticInfo{DiagnosticCode::CommentReadAsCommand, Severity::Warning,
                   L"A line that starts with `#` but holds `|` or `=`, so it is read as a command."},
    DiagnosticInfo{DiagnosticCode::UnknownParameter, Severity::Error,
                   L"A parameter the command does not take; the nearest known one is suggested."},
    DiagnosticInfo{
        DiagnosticCode::MissingParameter, Severity::Error,
        L"A required parameter is missing or empty, or none of a group is given (`wait`: `seconds`, "
        L"`process-id` or `process-name`; `reinstall`, `uninstall`: `product-code` or `upgrade-code`; "
        L"`download`: `name` or `message-id-name`)."},
    DiagnosticInfo{DiagnosticCode::WrongKindOfValue, Severity::Error,
                   L"A value not of its parameter's kind (\"Yes\" for yes/no, a version with letters, a "
                   L"malformed GUID or digest, an unknown word)."},
    DiagnosticInfo{DiagnosticCode::RepeatedParameter, Severity::Warning,
                   L"A parameter given twice: the later value replaces the earlier one."},
    DiagnosticInfo{DiagnosticCode::EndIfWithoutIf, Severity::Error,
                   L"`end-if` without an open `if-*` block."},
    DiagnosticInfo{DiagnosticCode::IfWithoutEndIf, Severity::Error,
                   L"`if-*` without its `end-if`: when it is false, the rest of the script is skipped."},
    DiagnosticInfo{DiagnosticCode::NestedSection, Severity::Error,
                   L"`requires-elevation` inside an elevated section."},
    DiagnosticInfo{DiagnosticCode::SectionWithoutEnd, Severity::Error,
                   L"`requires-elevation` without its `end-elevation`."},
    DiagnosticInfo{DiagnosticCode::EndWithoutSection, Severity::Error,
                   L"`end-elevation` without an open elevated section."},
    DiagnosticInfo{DiagnosticCode::BlockAcrossSection, Severity::Warning,
                   L"An `if-*` block and an elevated section overlap instead of nesting."},
    DiagnosticInfo{DiagnosticCode::NeedsAdministrator, Severity::Warning,
                   L"A command that needs administrator rights outside an elevated section."},
    DiagnosticInfo{DiagnosticCode::VariableNotSet, Severity::Warning,
                   L"A `%Name%` variable that nothing sets before this line."},
    DiagnosticInfo{DiagnosticCode::VariableNotWholePath, Severity::Warning,
                   L"A variable named by `special-folder-name` stands only for a whole value, not for the "
                   L"start of a longer path."},
    DiagnosticInfo{DiagnosticCode::NeverRuns, Severity::Warning,
                   L"A line after an `abort` that always ends the run: it never runs."},
    DiagnosticInfo{DiagnosticCode::FailedInJournal, Severity::Warning,
                   L"`--journal`: a line that failed; later runs skip it."},
};
} // namespace

std::span<const DiagnosticInfo> DiagnosticCatalogue()
{
    return Catalogue;
}

Severity SeverityOf(DiagnosticCode code)
{
    // The search is linear and matches the first row with the code.
    const auto entry = std::find_if(Catalogue.begin(), Catalogue.end(),
                                    [code](const DiagnosticInfo& info) { return info.code == code; });
    // A code missing from the catalogue is treated as an error, so an uncatalogued finding still
    // fails the check.
    return entry == Catalogue.end() ? Severity::Error : entry->severity;
}

std::wstring CodeText(DiagnosticCode code)
{
    // Pads to three digits: code 10 gives "10", so one zero is added and the result is "PX010";
    // code 1 gives "PX001".
    std::wstring digits = DecimalText(static_cast<int>(code));
    // std::min keeps the size_t subtraction from wrapping when the number has more than three
    // digits. For example, 1234 gets no padding and becomes "PX1234".
    return L"PX" + std::wstring(3 - std::min<size_t>(digits.size(), 3), L'0') + digits;
}

std::wstring FormatDiagnostic(const std::wstring& file, const Diagnostic& diagnostic)
{
    // For example, ("Setup.txt", {4, 1, MissingParameter, "…"}) gives "Setup.txt(4,1): error
    // PX021: …".
    return file + L"(" + DecimalText(diagnostic.line) + L"," + DecimalText(diagnostic.column) + L"): " +
           (SeverityOf(diagnostic.code) == Severity::Error ? L"error " : L"warning ") +
           CodeText(diagnostic.code) + L": " + diagnostic.text;
}

int ExitCodeOf(const std::vector<Diagnostic>& diagnostics)
{
    // An empty list keeps 0.
    int code = 0;
    for (const Diagnostic& diagnostic : diagnostics)
        code = std::max(code, SeverityOf(diagnostic.code) == Severity::Error ? 2 : 1);
    return code;
}
