/*
 * Checks the order and nesting of a script by walking its lines once from top to bottom. FlowWalk
 * keeps a stack of open if-* blocks and elevated sections, the variables that have a value so far,
 * and the first abort that always ends the run, and it appends findings to the caller's list as it
 * goes. CheckFlow builds the walk, visits every line in order and then calls Finish, which reports
 * frames still open; Finish has to come last because only then is it known which frames were never
 * closed. Lines whose command is not in the table are skipped entirely.
 */
#include "check/FlowChecks.h"

#include "check/LineChecks.h"
#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "logging/Utf.h"

#include <algorithm>
#include <array>
#include <set>

namespace
{
// These commands are reported when they appear outside an elevated section; AdministratorCommands
// exposes this same list. The explicit size must match the number of names.
constexpr std::array<const wchar_t*, 5> Administrator = {
    Commands::Install,
    Commands::Uninstall,
    Commands::StartWindowsService,
    Commands::WindowsUpdatePause,
    Commands::WindowsUpdateResume,
};

// One open construct on the nesting stack; line and command are where it opened and are used to
// name it in messages.
struct OpenFrame
{
    bool section = false; // an elevated section; otherwise an if-* block
    int line = 0;
    std::wstring command;
};

std::wstring LineText(int number)
{
    return L"line " + DecimalText(number);
}

class FlowWalk
{
  public:
    FlowWalk(CommandTableView table, std::vector<Diagnostic>& diagnostics)
        : m_table(table), m_diagnostics(diagnostics)
    {
        // These built-in variables count as set from the first line onward.
        for (const wchar_t* name : {Variables::MsiDirectory, Variables::LocalAppDataFolder,
                                    Variables::ProgramFiles, Variables::System, Variables::WorkingDirectory})
            m_setVariables.insert(name);
    }

    void Visit(const SourceLine& source)
    {
        const ScriptLine line(source.text);
        const std::wstring& command = line.Command();
        const CommandRow* row = FindCommand(m_table, command);
        // An unknown command returns here before any other check, so it neither opens nor closes a
        // frame, nor counts as a line after an abort.
        if (row == nullptr)
            return;
        // Only the first known line after the abort is reported, and the abort's own line cannot
        // trigger it, because m_abortLine is set only after this check.
        if (m_abortLine != 0 && !m_reportedNeverRuns)
        {
            m_reportedNeverRuns = true;
            Report(source.number, DiagnosticCode::NeverRuns,
                   L"this line never runs: the abort on " + LineText(m_abortLine) + L" always ends the run");
        }
        // Variables are checked before NoteSetVariables runs, so a line cannot satisfy its own use
        // of a variable it sets.
        CheckVariables(source, line, *row);
        if (std::find(Administrator.begin(), Administrator.end(), std::wstring_view(command)) !=
                Administrator.end() &&
            !InSection())
            Report(source.number, DiagnosticCode::NeedsAdministrator,
                   L"'" + command +
                       L"' needs administrator rights: put it between requires-elevation and end-elevation");

        // Conditional commands push a block frame and EndsBlock commands close the innermost one;
        // the elevated-section commands are matched by keyword.
        if (row->kind == CommandKind::Conditional)
            m_open.push_back({false, source.number, command});
        else if (row->kind == CommandKind::EndsBlock)
            CloseBlock(source.number);
        else if (command == Commands::RequiresElevation)
            OpenSection(source.number);
        else if (command == Commands::EndElevation)
            CloseSection(source.number);
        else if (command == Commands::Abort && m_open.empty() && line.IsYes(Params::Force) &&
                 !line.IsYes(Params::IfBackground) && m_abortLine == 0)
            m_abortLine = source.number;
        NoteSetVariables(line, command);
    }

    void Finish()
    {
        // Frames still open are reported in the order they were opened.
        for (const OpenFrame& frame : m_open)
        {
            if (frame.section)
                Report(frame.line, DiagnosticCode::SectionWithoutEnd,
                       L"requires-elevation has no end-elevation");
            else
                Report(frame.line, DiagnosticCode::IfWithoutEndIf,
                       L"'" + frame.command +
                           L"' has no end-if; when it is false, every later line is skipped");
        }
    }

  private:
    bool InSection() const
    {
        // Any section frame anywhere on the stack counts, so an administrator command inside an
        // if-* block inside a section is accepted.
        return std::any_of(m_open.begin(), m_open.end(),
                           [](const OpenFrame& frame) { return frame.section; });
    }

    void Report(int line, DiagnosticCode code, std::wstring text)
    {
        m_diagnostics.push_back({line, 1, code, std::move(text)});
    }

    void CloseBlock(int line)
    {
        // The innermost block frame is chosen even when a section lies above it on the stack.
        const auto block = std::find_if(m_open.rbegin(), m_open.rend(),
                                        [](const OpenFrame& frame) { return !frame.section; });
        if (block == m_open.rend())
        {
            Report(line, DiagnosticCode::EndIfWithoutIf, L"end-if without an open if-* block");
            return;
        }
        if (block != m_open.rbegin())
            Report(line, DiagnosticCode::BlockAcrossSection,
                   L"this end-if closes the '" + block->command + L"' of " + LineText(block->line) +
                       L" from inside the elevated section of " + LineText(m_open.back().line));
        // std::next(block).base() turns the reverse iterator into the forward iterator of the same
        // element.
        m_open.erase(std::next(block).base());
    }

    void OpenSection(int line)
    {
        const auto section = std::find_if(m_open.rbegin(), m_open.rend(),
                                          [](const OpenFrame& frame) { return frame.section; });
        // A nested requires-elevation is not pushed, so the next end-elevation closes the outer
        // section and a second one reports EndWithoutSection.
        if (section != m_open.rend())
        {
            Report(line, DiagnosticCode::NestedSection,
                   L"requires-elevation inside the elevated section of " + LineText(section->line));
            return;
        }
        m_open.push_back({true, line, Commands::RequiresElevation});
    }

    void CloseSection(int line)
    {
        const auto section = std::find_if(m_open.rbegin(), m_open.rend(),
                                          [](const OpenFrame& frame) { return frame.section; });
        if (section == m_open.rend())
        {
            Report(line, DiagnosticCode::EndWithoutSection, L"end-elevation without requires-elevation");
            return;
        }
        // The top frame is then a block opened inside the section, and it stays open after the
        // section is removed.
        if (section != m_open.rbegin())
            Report(line, DiagnosticCode::BlockAcrossSection,
                   L"this end-elevation leaves the '" + m_open.back().command + L"' of " +
                       LineText(m_open.back().line) + L" open: close the block inside the section");
        m_open.erase(std::next(section).base());
    }

    void CheckVariables(const SourceLine& source, const ScriptLine& line, const CommandRow& row)
    {
        for (const auto& [name, value] : line.Fields())
        {
            const ParameterDeclaration* declared = FindParameter(row.parameters, name);
            // Only Path parameters whose value starts with % are checked; other parameters and
            // plain paths are skipped.
            if (declared == nullptr || declared->kind != ParameterKind::Path || !value.starts_with(L'%'))
                continue;
            const size_t close = value.find(L'%', 1);
            if (close == std::wstring::npos)
                continue; // a kind problem, reported with the line
            // The variable runs from the first % to the next one, both included:
            // "%ProgramFiles%\\Product" gives "%ProgramFiles%".
            const std::wstring variable = value.substr(0, close + 1);
            if (m_setVariables.contains(variable))
                continue;
            if (m_tableVariables.contains(variable))
            {
                // Names from special-folder-name are replaced only when they are the whole value,
                // so "%Package%\\x" is reported while "%Package%" alone is accepted.
                if (value != variable)
                    Report(source.number, DiagnosticCode::VariableNotWholePath,
                           L"'" + variable +
                               L"' names a downloaded file and stands only for the whole value of '" + name +
                               L"'; '" + value + L"' is not expanded");
                continue;
            }
            std::wstring reason =
                L"no earlier download or set-special-folder-paths names it (special-folder-name)";
            // These two variables get a more specific reason, because each has one command that
            // sets it.
            if (variable == Variables::InstallDirectory)
                reason = L"read-registry-install-directory must come first";
            else if (variable == Variables::InstalledVersion)
                reason = L"read-registry-installed-version must come first";
            Report(source.number, DiagnosticCode::VariableNotSet,
                   L"'" + variable + L"' in '" + name + L"' is not set before this line: " + reason);
        }
    }

    void NoteSetVariables(const ScriptLine& line, const std::wstring& command)
    {
        if (command == Commands::ReadRegistryInstallDirectory)
            m_setVariables.insert(Variables::InstallDirectory);
        else if (command == Commands::ReadRegistryInstalledVersion)
            m_setVariables.insert(Variables::InstalledVersion);
        else if ((command == Commands::Download || command == Commands::SetSpecialFolderPaths) &&
                 !line.Get(Params::SpecialFolderName).empty())
            m_tableVariables.insert(L"%" + line.Get(Params::SpecialFolderName) + L"%");
    }

    CommandTableView m_table;
    std::vector<Diagnostic>& m_diagnostics;
    std::vector<OpenFrame> m_open;
    std::set<std::wstring> m_setVariables;   // the built-in variables, once they have a value
    std::set<std::wstring> m_tableVariables; // the names given by special-folder-name
    // Stays 0 until an abort that always ends the run is seen.
    int m_abortLine = 0;
    bool m_reportedNeverRuns = false;
};
} // namespace

std::span<const wchar_t* const> AdministratorCommands()
{
    return Administrator;
}

void CheckFlow(const std::vector<SourceLine>& lines, CommandTableView table,
               std::vector<Diagnostic>& diagnostics)
{
    // The walk appends to diagnostics, so findings from earlier checks already in the list are
    // kept.
    FlowWalk walk(table, diagnostics);
    for (const SourceLine& line : lines)
        walk.Visit(line);
    walk.Finish();
}
