#pragma once
// What a finished run left behind, in a form tests can assert on: how it ended, the log's text and
// entries, the journals in the setup directory and their lines and fields, the stored language
// override, and a printable list of boxes; and the script, key and alert names the tests share.

#include "SetupHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace e2e
{

inline constexpr wchar_t kDiscScript[] = L"Setup\\Pavex4DiscScript.tvxdat";

// The product's per-user key, and its value that holds the language override.
inline constexpr wchar_t kProductKey[] = L"Software\\Solmar";
inline constexpr wchar_t kLanguageOverride[] = L"UserInterfaceLanguage";
// The stored language override; "(absent)" when there is none, so that a failure prints readably.
inline std::wstring StoredLanguageOverride()
{
    return GetUserString(kProductKey, kLanguageOverride).value_or(L"(absent)");
}

// An alert of translated texts: title 215 and message 227 of the table in use.
inline const std::wstring kUpToDateAlert =
    L"alert|message-id-title=215|title=Solmar Setup|message-id-message=227|message=Solmar is up-to-date.";

// The run ended by itself with exitCode and showed no box that the test did not expect.
testing::AssertionResult EndedWith(const RunResult& result, DWORD exitCode);

size_t Occurrences(const std::string& text, const std::wstring& part);
// The sandbox's log holds the text (UTF-8) at least once; on failure the log is shown.
testing::AssertionResult LogHas(const Sandbox& sandbox, const std::wstring& part);

// A journal: the program's copy of a script in the per-user setup directory.
std::wstring JournalPath(const std::wstring& fileName);
// The journal of a run of the disc script.
std::wstring DiscScriptJournalPath();
// Names of the script files in the setup directory, sorted: the journals the runs left behind.
std::vector<std::wstring> JournalFiles();

struct LogEntry
{
    std::string severity;
    std::string category;
    std::string message;
};

// Entries of a log with the default columns (DateTime, ThreadID, Severity, Category, Message).
std::vector<LogEntry> LogEntries(const std::string& log);
bool HasLogEntry(const std::vector<LogEntry>& entries, const std::string& severity,
                 const std::string& category, const std::string& message);
// Entries of one severity, and category when given, printed one per line for failure messages.
std::string Describe(const std::vector<LogEntry>& entries, const std::string& severity,
                     const std::string& category = {});

// The value of `name` in a script line ("keyword|name=value|..."); empty when absent.
std::wstring LineField(const std::wstring& line, const std::wstring& name);

std::string Describe(const std::vector<ui::DialogInfo>& dialogs);

bool UserKeyExists(const std::wstring& subKey); // below HKEY_CURRENT_USER

} // namespace e2e
