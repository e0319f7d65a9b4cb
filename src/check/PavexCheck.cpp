/*
 * Turns the command line into one checker or journal run per file, or into the reference text, and
 * gathers everything printed into one string.
 */
#include "check/PavexCheck.h"

#include "check/JournalReport.h"
#include "check/ScriptChecker.h"
#include "check/ScriptReference.h"
#include "commands/CommandTable.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr wchar_t Usage[] = L"usage: PavexCheck [--journal] FILE...\n"
                            L"       PavexCheck --reference\n";

// In journal mode only the encoding problems and failed lines become diagnostics, printed after
// the notes; otherwise the full check runs.
int CheckFile(const std::wstring& file, bool journal, std::wstring& output)
{
    const ScriptSource source = ReadScriptSource(file);
    std::vector<Diagnostic> diagnostics;
    if (journal)
    {
        diagnostics = source.problems;
        const JournalReport report = ReadJournal(file, source, CommandTable());
        for (const std::wstring& note : report.notes)
            output += note + L"\n";
        diagnostics.insert(diagnostics.end(), report.failedLines.begin(), report.failedLines.end());
    }
    else
        diagnostics = CheckScript(source, CommandTable());
    for (const Diagnostic& diagnostic : diagnostics)
        output += FormatDiagnostic(file, diagnostic) + L"\n";
    return ExitCodeOf(diagnostics);
}
} // namespace

int RunPavexCheck(std::span<const std::wstring> arguments, std::wstring& output)
{
    // --reference is accepted only as the sole argument.
    if (arguments.size() == 1 && arguments[0] == L"--reference")
    {
        output += ScriptReferenceText(CommandTable());
        return 0;
    }
    const bool journal = !arguments.empty() && arguments[0] == L"--journal";
    const auto files = arguments.subspan(journal ? 1 : 0);
    // Any further argument starting with --, such as a second --journal or a --reference among
    // files, gives the usage text and code 2.
    if (files.empty() || std::any_of(files.begin(), files.end(),
                                     [](const std::wstring& file) { return file.starts_with(L"--"); }))
    {
        output += Usage;
        return 2;
    }
    int code = 0;
    for (const std::wstring& file : files)
        code = std::max(code, CheckFile(file, journal, output));
    return code;
}
