#pragma once
// What the script checker reports: one finding on one line, in the form compilers use, so that IDEs
// and build logs link it to the line.

#include <span>
#include <string>
#include <vector>

enum class Severity
{
    Warning,
    Error,
};

// The PXnnn number of each finding; docs/script-reference.md lists them.
enum class DiagnosticCode : unsigned short
{
    CannotOpen = 1,
    NotUtf16 = 2,
    NoByteOrderMark = 3,
    UnreadableText = 4,
    UnknownCommand = 10,
    CommandDoesNothing = 11,
    NoCommand = 12,
    CommentReadAsCommand = 13,
    UnknownParameter = 20,
    MissingParameter = 21,
    WrongKindOfValue = 22,
    RepeatedParameter = 23,
    EndIfWithoutIf = 30,
    IfWithoutEndIf = 31,
    NestedSection = 32,
    SectionWithoutEnd = 33,
    EndWithoutSection = 34,
    BlockAcrossSection = 35,
    NeedsAdministrator = 40,
    VariableNotSet = 50,
    VariableNotWholePath = 51,
    NeverRuns = 60,
    FailedInJournal = 70,
};

struct DiagnosticInfo
{
    DiagnosticCode code;
    Severity severity;
    const wchar_t* summary; // one line for the reference
};

// Every code with its severity, in number order.
std::span<const DiagnosticInfo> DiagnosticCatalogue();
Severity SeverityOf(DiagnosticCode code);
// "PX010"
std::wstring CodeText(DiagnosticCode code);

struct Diagnostic
{
    int line = 1;
    int column = 1;
    DiagnosticCode code{};
    std::wstring text;
};

// "FILE(LINE,COLUMN): error PX010: text"
std::wstring FormatDiagnostic(const std::wstring& file, const Diagnostic& diagnostic);

// 0 without findings, 1 with warnings only, 2 with an error.
int ExitCodeOf(const std::vector<Diagnostic>& diagnostics);
