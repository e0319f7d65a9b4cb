/*
 * Holds the wide-string constants that the engine compares script text against and names in its
 * log messages, grouped by role into command keywords, parameter names, value words, path
 * variables and command-line switches. Each is an inline constexpr array, so every file that
 * includes the header refers to one object and can pass the word straight to a %s log format. The
 * same text can appear in more than one namespace, such as "wait", "self" and "if-registry-check",
 * so code names the namespace to say which role it means.
 */
#pragma once
// The script vocabulary: command keywords, parameter names and value words. All comparisons with them
// are exact and case-sensitive.

#include "ui/MessageBoxIcon.h"

namespace Commands
{
// Handled by AbortStep: when the command aborts, the run ends with ExitRetry if the handler asked
// for a retry, else with the exit code derived from the reboot flags.
inline constexpr wchar_t Abort[] = L"abort";
inline constexpr wchar_t Alert[] = L"alert";
// Needs both version and lts-script-url, else processing returns ExitSuccess at once; when this
// Windows needs the LTS script, that script is downloaded and reloaded in place of the running
// one, and processing resumes at index 1.
inline constexpr wchar_t CheckIfLtsVersion[] = L"check-if-lts-version";
inline constexpr wchar_t CopyFileCommand[] = L"copy-file"; // CopyFile is a Windows macro
inline constexpr wchar_t DeleteRegistryRunOnce[] = L"delete-registry-run-once";
inline constexpr wchar_t Download[] = L"download";
inline constexpr wchar_t EnableMsiLog[] = L"enable-msi-log";
inline constexpr wchar_t EndElevation[] = L"end-elevation";
// Its step closes the nearest open conditional and marks this line success.
inline constexpr wchar_t EndIf[] = L"end-if";
inline constexpr wchar_t Execute[] = L"execute";
inline constexpr wchar_t IfInstalled[] = L"if-installed";
inline constexpr wchar_t IfNotInstalled[] = L"if-not-installed";
inline constexpr wchar_t IfNotBackground[] = L"if-not-background";
inline constexpr wchar_t IfOsIs32Bit[] = L"if-os-32-bit";
inline constexpr wchar_t IfOsIs64Bit[] = L"if-os-64-bit";
inline constexpr wchar_t IfRegistryCheck[] = L"if-registry-check";
inline constexpr wchar_t Install[] = L"install";
inline constexpr wchar_t ReadRegistryInstallDirectory[] = L"read-registry-install-directory";
inline constexpr wchar_t ReadRegistryInstalledVersion[] = L"read-registry-installed-version";
// RebootStep ends the run when a restart is pending; only a copy that is not elevated sets the
// process to restart at exit, while an elevated one leaves the restart to its parent.
inline constexpr wchar_t Reboot[] = L"reboot";
inline constexpr wchar_t Reinstall[] = L"reinstall";
inline constexpr wchar_t RequiresElevation[] = L"requires-elevation";
// Sets only a request: the processor then records this line as success and saves the script file.
inline constexpr wchar_t Save[] = L"save";
// Keyword of the line put in front of a downloaded script at index 0.
inline constexpr wchar_t Self[] = L"self";
inline constexpr wchar_t SetEvent[] = L"set-event";
inline constexpr wchar_t SetSpecialFolderPaths[] = L"set-special-folder-paths";
inline constexpr wchar_t StartWindowsService[] = L"start-windows-service";
inline constexpr wchar_t Uninstall[] = L"uninstall";
inline constexpr wchar_t ValidateFolderPermissions[] = L"validate-folder-permissions";
inline constexpr wchar_t Wait[] = L"wait";
inline constexpr wchar_t WindowsUpdatePause[] = L"windows-update-pause";
inline constexpr wchar_t WindowsUpdateResume[] = L"windows-update-resume";
inline constexpr wchar_t WriteRegistryDword[] = L"write-registry-dword";
inline constexpr wchar_t WriteRegistryString[] = L"write-registry-string";
inline constexpr wchar_t WriteRegistryRunOnce[] = L"write-registry-run-once";

// Words of the vocabulary without a handler: lines with them are unhandled commands.
inline constexpr wchar_t Sleep[] = L"sleep";
inline constexpr wchar_t IfRebootNow[] = L"if-reboot-now";

// A command that starts with this character makes the line a comment.
inline constexpr wchar_t CommentMark = L'#';
} // namespace Commands

namespace Params
{
// Written into a line by its step, e.g. success once end-if or check-if-lts-version is done with
// it.
inline constexpr wchar_t Result[] = L"result";
inline constexpr wchar_t AbortOnExitCodeNot[] = L"abort-on-exit-code-not";
inline constexpr wchar_t AbortOnFailure[] = L"abort-on-failure";
inline constexpr wchar_t Arg[] = L"arg";              // followed by a number
inline constexpr wchar_t ArgQuoted[] = L"arg-quoted"; // followed by a number
inline constexpr wchar_t Program[] = L"program";
inline constexpr wchar_t ForceNoQuotes[] = L"force-no-quotes";
inline constexpr wchar_t Background[] = L"background";
inline constexpr wchar_t ForegroundOnXpLimitedUser[] = L"foreground-on-xp-limited-user";
inline constexpr wchar_t CommandLine[] = L"command-line";
inline constexpr wchar_t CopyJobId[] = L"copy-job-id";
inline constexpr wchar_t SpecialFolderName[] = L"special-folder-name";
inline constexpr wchar_t Elevate[] = L"elevate";
inline constexpr wchar_t IfElevated[] = L"if-elevated";
inline constexpr wchar_t IfExists[] = L"if-exists";
inline constexpr wchar_t RebootOnExitCode[] = L"reboot-on-exit-code";
inline constexpr wchar_t RebootNowOnExitCode[] = L"reboot-now-on-exit-code";
inline constexpr wchar_t SetZOrderTop[] = L"set-z-order-top";
// Same text as Commands::Wait; the namespace tells a parameter from a command.
inline constexpr wchar_t Wait[] = L"wait";
inline constexpr wchar_t FilePath[] = L"file-path";
inline constexpr wchar_t Folder[] = L"folder";
inline constexpr wchar_t Force[] = L"force";
inline constexpr wchar_t Icon[] = L"icon";
inline constexpr wchar_t IfBackground[] = L"if-background";
inline constexpr wchar_t IfOsVista[] = L"if-os-vista";
inline constexpr wchar_t IfRegistryCheck[] = L"if-registry-check";
inline constexpr wchar_t LifeSpan[] = L"life-span";
inline constexpr wchar_t ProcessId[] = L"process-id";
inline constexpr wchar_t ProcessName[] = L"process-name";
inline constexpr wchar_t Seconds[] = L"seconds";
inline constexpr wchar_t Sha256[] = L"sha256"; // the pinned SHA-256 digest of a payload
inline constexpr wchar_t LogMode[] = L"log-mode";
// With version, required by check-if-lts-version: the URL of the script that replaces the running
// one when this Windows needs it.
inline constexpr wchar_t LtsScriptUrl[] = L"lts-script-url";
inline constexpr wchar_t LtsScriptSha256[] = L"lts-script-sha256";
inline constexpr wchar_t Message[] = L"message";
inline constexpr wchar_t MessageIdMessage[] = L"message-id-message";
inline constexpr wchar_t Title[] = L"title";
inline constexpr wchar_t MessageIdTitle[] = L"message-id-title";
inline constexpr wchar_t MessageHashMismatch[] = L"message-hash-mismatch";
inline constexpr wchar_t MessageIdHashMismatch[] = L"message-id-hash-mismatch";
inline constexpr wchar_t Package[] = L"package";
inline constexpr wchar_t MessageIdName[] = L"message-id-name";
inline constexpr wchar_t Name[] = L"name";
inline constexpr wchar_t MsiResult[] = L"msi-result";
inline constexpr wchar_t UiLevel[] = L"ui-level";
inline constexpr wchar_t ProductCode[] = L"product-code";
// A root abbreviation (HKCR, HKCU, HKLM, HKU or HKCC) and the subkey; an empty value makes a
// registry condition true without opening anything.
inline constexpr wchar_t RegistryPath[] = L"registry-path";
inline constexpr wchar_t RegistryValueName[] = L"registry-value-name";
inline constexpr wchar_t RegistryValueData[] = L"registry-value-data";
// One of the five comparison words, empty meaning equal-to; the two less-than words also make a
// missing key or value count as a match.
inline constexpr wchar_t RegistryValueDataIs[] = L"registry-value-data-is";
// Checked before compare-as-version, so a line with both compares as numbers against the REG_DWORD
// value.
inline constexpr wchar_t CompareAsNumber[] = L"compare-as-number";
inline constexpr wchar_t CompareAsVersion[] = L"compare-as-version";
inline constexpr wchar_t Self[] = L"self";
inline constexpr wchar_t Source[] = L"source";
inline constexpr wchar_t Target[] = L"target";
// Decimal, not hex: 1033 names language 0x0409. English gives no transform; an unsupported value
// keeps the UI-language transform.
inline constexpr wchar_t TransformLangId[] = L"transform-langid";
inline constexpr wchar_t UpgradeCode[] = L"upgrade-code";
inline constexpr wchar_t Uri[] = L"uri";
inline constexpr wchar_t Version[] = L"version";
inline constexpr wchar_t YesNoSetAbortOnYes[] = L"yes-no-set-abort-on-yes";
inline constexpr wchar_t YesNoSetAbortOnNo[] = L"yes-no-set-abort-on-no";
} // namespace Params

namespace Words
{
inline constexpr wchar_t Yes[] = L"yes"; // the only true value of a boolean parameter

inline constexpr wchar_t Success[] = L"success";
inline constexpr wchar_t Failure[] = L"failure";
inline constexpr wchar_t Repeat[] = L"repeat";

// Applied to the sign of registry value minus line data: less-than is true when the registry value
// is the smaller.
inline constexpr wchar_t EqualTo[] = L"equal-to";
inline constexpr wchar_t GreaterThan[] = L"greater-than";
inline constexpr wchar_t GreaterThanOrEqual[] = L"greater-than-or-equal";
inline constexpr wchar_t LessThan[] = L"less-than";
inline constexpr wchar_t LessThanOrEqual[] = L"less-than-or-equal";

// Defined beside the message box, which the engine's lower layers reach.
inline constexpr const auto& IconInfo = IconWordInfo;
// References, not copies: the icon words stay single arrays declared in ui/MessageBoxIcon.h.
inline constexpr const auto& IconWarning = IconWordWarning;
inline constexpr const auto& IconError = IconWordError;
inline constexpr const auto& IconNone = IconWordNone;

// The program's RunOnce registry value, also named in messages.
inline constexpr wchar_t PavexSetup[] = L"PavexSetup";
} // namespace Words

// The special-folder variables that a path may start with, besides the names that `download` and
// `set-special-folder-paths` give (special-folder-name).
namespace Variables
{
inline constexpr wchar_t InstallDirectory[] = L"%InstallDirectory%"; // set by read-registry-install-directory
inline constexpr wchar_t InstalledVersion[] = L"%InstalledVersion%"; // set by read-registry-installed-version
inline constexpr wchar_t MsiDirectory[] = L"%MsiDirectory%";
inline constexpr wchar_t LocalAppDataFolder[] = L"%LocalAppDataFolder%";
inline constexpr wchar_t ProgramFiles[] = L"%ProgramFiles%";
inline constexpr wchar_t System[] = L"%System%";
inline constexpr wchar_t WorkingDirectory[] = L"%WorkingDirectory%";
} // namespace Variables

// The program's command-line switches, written after a '/' or '-'.
namespace Switches
{
inline constexpr wchar_t Elevated[] = L"elevated";
inline constexpr wchar_t ScriptUrl[] = L"scripturl";
inline constexpr wchar_t Quiet[] = L"quiet";
inline constexpr wchar_t Background[] = L"background";
// An elevated copy's: the SHA-256 of the journal its parent saved, written "/journal-sha256:<64 hex digits>".
inline constexpr wchar_t JournalDigest[] = L"journal-sha256";
// Splits a switch that carries a value from that value, as in the journal-sha256 form.
inline constexpr wchar_t ValueSeparator = L':';
} // namespace Switches
