/*
 * Turns what a finished run left behind into gtest assertion results and readable text. EndedWith
 * and LogHas build their failure messages from the unexpected boxes or the whole log, so a failing
 * test shows why it failed. LogEntries splits the tab-separated log into severity, category and
 * message, which HasLogEntry and Describe then filter by exact, case-sensitive matches. LineField
 * reads single fields from journal lines. JournalPath and JournalFiles locate the journals in the
 * per-user setup directory.
 */
#include "RunRecords.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace e2e
{

// A timed-out run fails at once, before its exit code is looked at. Otherwise the run fails on a
// different exit code or on any unexpected box, and each box is listed on its own line.
testing::AssertionResult EndedWith(const RunResult& result, DWORD exitCode)
{
    if (result.timedOut)
        return testing::AssertionFailure() << "the program did not end in time";
    std::string unexpected;
    for (const ui::DialogInfo& box : result.unexpected)
        unexpected += "\n  unexpected box: " + Narrow(box.Describe());
    if (result.exitCode != exitCode || !unexpected.empty())
        return testing::AssertionFailure()
               << "exit code " << result.exitCode << " (expected " << exitCode << ")" << unexpected;
    return testing::AssertionSuccess();
}

// Counts matches that do not overlap, because each search resumes after the end of the last match.
// For example, "aaaa" holds "aa" twice, not three times. The part is narrowed first because the
// log text is narrow (UTF-8).
size_t Occurrences(const std::string& text, const std::wstring& part)
{
    const std::string needle = Narrow(part);
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

testing::AssertionResult LogHas(const Sandbox& sandbox, const std::wstring& part)
{
    const std::string log = sandbox.ReadLog();
    if (Occurrences(log, part) > 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the log lacks \"" << Narrow(part) << "\"; the log:\n" << log;
}

// Journals live in the per-user setup directory, not in the sandbox.
std::wstring JournalPath(const std::wstring& fileName)
{
    return SetupDirectory() + fileName;
}

std::wstring DiscScriptJournalPath()
{
    return JournalPath(L"Pavex4DiscScript.tvxdat");
}

std::vector<std::wstring> JournalFiles()
{
    std::vector<std::wstring> names;
    // With the error_code overload, a missing setup directory gives an empty list instead of
    // throwing.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(SetupDirectory(), error))
    {
        if (entry.path().extension() == L".tvxdat")
            names.push_back(entry.path().filename().wstring());
    }
    // Sorted, so comparisons do not depend on the order the directory lists its files.
    std::sort(names.begin(), names.end());
    return names;
}

// getline splits at \n, and the trailing \r is dropped so CRLF logs parse. Only lines with exactly
// five tab-separated columns are kept, and the header line is skipped. For example,
// "d\t7\tInfo\tSetup\tHi" gives {Info, Setup, Hi}: the date and thread columns are dropped.
std::vector<LogEntry> LogEntries(const std::string& log)
{
    std::vector<LogEntry> entries;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> columns;
        size_t start = 0;
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            columns.push_back(line.substr(start, tab - start));
        columns.push_back(line.substr(start));
        if (columns.size() == 5 && columns[0] != "DateTime")
            entries.push_back({columns[2], columns[3], columns[4]});
    }
    return entries;
}

// All three strings must match exactly.
bool HasLogEntry(const std::vector<LogEntry>& entries, const std::string& severity,
                 const std::string& category, const std::string& message)
{
    for (const LogEntry& entry : entries)
    {
        if (entry.severity == severity && entry.category == category && entry.message == message)
            return true;
    }
    return false;
}

// An empty category matches every entry. "(none)" keeps a failure message from ending in a blank.
std::string Describe(const std::vector<LogEntry>& entries, const std::string& severity,
                     const std::string& category)
{
    std::string text;
    for (const LogEntry& entry : entries)
    {
        if (entry.severity == severity && (category.empty() || entry.category == category))
            text += "  " + entry.severity + " " + entry.category + ": " + entry.message + "\n";
    }
    return text.empty() ? "  (none)\n" : text;
}

// Walks the bar-separated fields, including the first one. A field matches only when it starts
// with "name=", so "noresult=x" does not match "result". The loop runs while start <= size, so an
// empty field after a trailing bar is still tested. For "copy-file|source=a|result=failure" with
// "result", it returns "failure". An absent field and an empty value both give "".
std::wstring LineField(const std::wstring& line, const std::wstring& name)
{
    const std::wstring prefix = name + L"=";
    size_t start = 0;
    while (start <= line.size())
    {
        size_t bar = line.find(L'|', start);
        if (bar == std::wstring::npos)
            bar = line.size();
        if (line.compare(start, prefix.size(), prefix) == 0)
            return line.substr(start + prefix.size(), bar - start - prefix.size());
        start = bar + 1;
    }
    return {};
}

// Same "(none)" rule as the log entry listing above.
std::string Describe(const std::vector<ui::DialogInfo>& dialogs)
{
    std::string text;
    for (const ui::DialogInfo& dialog : dialogs)
        text += "  " + Narrow(dialog.Describe()) + "\n";
    return text.empty() ? "  (none)\n" : text;
}

// Any open failure counts as absent, including a failure from lack of access. The key is opened
// only to test it, then closed again.
bool UserKeyExists(const std::wstring& subKey)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

} // namespace e2e
