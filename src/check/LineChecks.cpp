/*
 * Checks a single script line against the command table and appends its findings to a shared list.
 * CheckLine parses the line with ScriptLine for the command and values the program sees, and with
 * SplitLineFields for the columns a finding points at. Comments, and comments the parser reads as
 * commands, are settled first. Then come empty and unknown commands, each named field against the
 * row's declarations and value kinds, and finally required parameters and the one-of groups.
 * IsCommentLine is shared with the journal reader.
 */
#include "check/LineChecks.h"

#include "check/LineFields.h"
#include "check/NearestName.h"
#include "check/ValueKinds.h"
#include "engine/Keywords.h"
#include "engine/ScriptLine.h"

#include <algorithm>
#include <array>
#include <set>

namespace
{
// Commands that need at least one parameter of a group, none of which is required on its own.
struct OneOfRule
{
    const wchar_t* command;
    std::array<const wchar_t*, 3> names; // null ends a shorter group
};

// The groups CheckOneOf tests; a group counts as given when any of its names has a non-empty
// value.
constexpr OneOfRule OneOfRules[] = {
    {Commands::Wait, {Params::Seconds, Params::ProcessId, Params::ProcessName}},
    {Commands::Reinstall, {Params::ProductCode, Params::UpgradeCode, nullptr}},
    {Commands::Uninstall, {Params::ProductCode, Params::UpgradeCode, nullptr}},
    {Commands::Download, {Params::Name, Params::MessageIdName, nullptr}},
};

// Every name of a group goes into the message, even after one is found given; the inner loop stops
// at the first null slot.
void CheckOneOf(const SourceLine& line, const ScriptLine& parsed, int column,
                std::vector<Diagnostic>& diagnostics)
{
    for (const OneOfRule& rule : OneOfRules)
    {
        if (parsed.Command() != rule.command)
            continue;
        std::wstring names;
        bool given = false;
        for (const wchar_t* name : rule.names)
        {
            if (name == nullptr)
                break;
            given = given || !parsed.Get(name).empty();
            names += (names.empty() ? L"'" : L", '") + std::wstring(name) + L"'";
        }
        if (!given)
            diagnostics.push_back({line.number, column, DiagnosticCode::MissingParameter,
                                   L"'" + parsed.Command() + L"' needs one of " + names});
    }
}

// Accepts the suffix of a numbered parameter: digits without a leading zero. For a name P, P1 and
// P12 match, while P, P0 and P01 do not.
bool IsNumberSuffix(std::wstring_view text)
{
    return !text.empty() && text.front() != L'0' &&
           std::all_of(text.begin(), text.end(), [](wchar_t unit) { return unit >= L'0' && unit <= L'9'; });
}

// Empty when no near name exists, so the message then ends after the quoted word.
std::wstring DidYouMean(const std::wstring& nearest)
{
    return nearest.empty() ? std::wstring() : L"; did you mean '" + nearest + L"'?";
}

// Reached only for keywords the table lacks. Two of them get the finding that the line is marked
// success and does nothing. Every other keyword gets an unknown-command finding, with the nearest
// table keyword offered.
void CheckUnknownCommand(const SourceLine& line, const std::wstring& command, int column,
                         CommandTableView table, std::vector<Diagnostic>& diagnostics)
{
    if (command == Commands::Sleep || command == Commands::IfRebootNow)
    {
        diagnostics.push_back(
            {line.number, column, DiagnosticCode::CommandDoesNothing,
             L"'" + command + L"' has no behaviour: the line is marked \"success\" and does nothing"});
        return;
    }
    std::vector<std::wstring> keywords;
    for (const CommandRow& row : table)
        keywords.emplace_back(row.keyword);
    diagnostics.push_back(
        {line.number, column, DiagnosticCode::UnknownCommand,
         L"unknown command '" + command + L"'" + DidYouMean(NearestName(command, keywords))});
}

void CheckField(const SourceLine& line, const LineField& field, const CommandRow& row,
                std::vector<Diagnostic>& diagnostics)
{
    // The result parameter is in no row's declarations, so it is handled before the lookup; an
    // empty value passes.
    if (field.name == Params::Result)
    {
        // A script may mark a line done; any other word leaves it to run.
        if (!field.value.empty() && field.value != Words::Success && field.value != Words::Failure &&
            field.value != Words::Repeat)
            diagnostics.push_back({line.number, field.valueColumn, DiagnosticCode::WrongKindOfValue,
                                   L"'result': '" + field.value +
                                       L"' is none of \"success\", \"failure\", \"repeat\"; the line runs"});
        return;
    }
    const ParameterDeclaration* declared = FindParameter(row.parameters, field.name);
    if (declared == nullptr)
    {
        // Suggestions include result, and show numbered parameters with the suffix 1, as a script
        // writes them.
        std::vector<std::wstring> names{Params::Result};
        for (const ParameterDeclaration& parameter : row.parameters)
            names.emplace_back(parameter.use == ParameterUse::Numbered ? std::wstring(parameter.name) + L"1"
                                                                       : std::wstring(parameter.name));
        diagnostics.push_back({line.number, field.column, DiagnosticCode::UnknownParameter,
                               L"'" + std::wstring(row.keyword) + L"' takes no parameter '" + field.name +
                                   L"'" + DidYouMean(NearestName(field.name, names))});
        return;
    }
    // An empty value is not checked for its kind; a required parameter left empty is reported by
    // CheckLine instead.
    if (field.value.empty())
        return;
    const std::wstring problem = KindProblem(declared->kind, field.value);
    if (!problem.empty())
        diagnostics.push_back({line.number, field.valueColumn, DiagnosticCode::WrongKindOfValue,
                               L"'" + field.name + L"' (" + KindName(declared->kind) + L"): " + problem});
}
} // namespace

// Parses the whole line, so the test sees the command the program takes, not just the first
// characters.
bool IsCommentLine(const std::wstring& text)
{
    return ScriptLine(text).Command().starts_with(Commands::CommentMark);
}

// Returns the first matching declaration in row order.
const ParameterDeclaration* FindParameter(ParameterList parameters, const std::wstring& name)
{
    for (const ParameterDeclaration& parameter : parameters)
    {
        if (parameter.use == ParameterUse::Numbered
                ? name.starts_with(parameter.name) &&
                      IsNumberSuffix(std::wstring_view(name).substr(std::wstring_view(parameter.name).size()))
                : name == parameter.name)
            return &parameter;
    }
    return nullptr;
}

void CheckLine(const SourceLine& line, CommandTableView table, std::vector<Diagnostic>& diagnostics)
{
    const ScriptLine parsed(line.text);
    const std::wstring& command = parsed.Command();
    if (command.starts_with(Commands::CommentMark))
        return;
    // The text starts with the comment mark, yet the parser found another command: a '|' or '=' in
    // the comment made a later field the command.
    if (line.text.starts_with(Commands::CommentMark))
    {
        diagnostics.push_back({line.number, 1, DiagnosticCode::CommentReadAsCommand,
                               L"this comment holds '|' or '=', so the program reads it as a command; "
                               L"write them as %7C and %3D"});
        return;
    }

    const std::vector<LineField> fields = SplitLineFields(line.text);
    // The command column is that of the last field without '=', or 1 when every field is named.
    int commandColumn = 1;
    for (const LineField& field : fields)
        commandColumn = field.named ? commandColumn : field.column;
    if (command.empty())
    {
        diagnostics.push_back({line.number, commandColumn, DiagnosticCode::NoCommand,
                               parsed.Has(std::wstring())
                                   ? L"the line's command is empty (a trailing or doubled "
                                     L"'|' replaces the command); it is marked \"failure\""
                                   : L"the line has no command; it is marked \"failure\""});
        return;
    }
    const CommandRow* row = FindCommand(table, command);
    if (row == nullptr)
    {
        CheckUnknownCommand(line, command, commandColumn, table, diagnostics);
        return;
    }

    // Each named field is checked even when repeated, so a bad value in an earlier copy is still
    // reported.
    std::set<std::wstring> seen;
    for (const LineField& field : fields)
    {
        if (!field.named)
            continue;
        if (!seen.insert(field.name).second)
            diagnostics.push_back({line.number, field.column, DiagnosticCode::RepeatedParameter,
                                   L"'" + field.name + L"' is given more than once; the last value counts"});
        CheckField(line, field, *row, diagnostics);
    }
    for (const ParameterDeclaration& parameter : row->parameters)
    {
        // A required parameter written as name= with no value counts as missing here.
        if (parameter.use == ParameterUse::Required && parsed.Get(parameter.name).empty())
            diagnostics.push_back(
                {line.number, commandColumn, DiagnosticCode::MissingParameter,
                 L"'" + command + L"' needs '" + parameter.name + L"' (" + KindName(parameter.kind) + L")"});
    }
    // Runs after the required-parameter loop, so a one-of finding follows any missing-parameter
    // findings at the same column.
    CheckOneOf(line, parsed, commandColumn, diagnostics);
}
