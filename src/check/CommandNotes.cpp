/*
 * Holds the checker's reference text for script commands as a fixed table, one note per keyword.
 * Each note gives a summary, what the command writes back into its line, and an example line.
 * FindCommandNote searches the table in order and returns a pointer into the static array, or null
 * for a keyword without a note. Because the table has static storage, the returned pointers stay
 * valid for the whole run and the caller never frees them.
 */
#include "check/CommandNotes.h"

#include "engine/Keywords.h"

#include <algorithm>
#include <array>

namespace
{
// This write-back text is shared by every command that reports either outcome, so editing it
// changes all of their notes at once.
constexpr wchar_t SuccessOrFailure[] = L"`result`: \"success\" or \"failure\".";
// This text is shared by the commands whose `result` is always "success".
constexpr wchar_t Success[] = L"`result`: \"success\".";

// The element type and count are deduced from the initializers, so an entry can be added or
// removed without touching a size. Each entry's fields are keyword, summary, writesBack and
// example, in that order. The keyword is a Commands constant, so its text is defined in one place
// with the engine. Adjacent wide literals join into one string, so an example broken in the middle
// of a name, such as "special-folder-" followed by "name", is still one example line. Example
// lines put the command first and then `|`-separated name=value fields.
constexpr std::array Notes = {
    CommandNote{
        Commands::Abort,
        L"Ends the run when the abort flag is set, with `force=yes`, or when the line's registry check "
        L"is true (`if-registry-check=yes`); shows the message first. `if-background=yes` makes it act "
        L"only under the background switch.",
        Success, L"abort|force=yes|message=Setup cannot continue.|icon=error"},
    CommandNote{
        Commands::Alert,
        L"Shows a message box; with `yes-no-set-abort-on-yes` or `yes-no-set-abort-on-no` it asks Yes or "
        L"No and sets the abort flag from the answer.",
        Success, L"alert|title=Setup|message=The download is complete.|icon=info"},
    CommandNote{
        Commands::CheckIfLtsVersion,
        L"When Windows is older than `version`, downloads the script at `lts-script-url` and runs it in "
        L"place of this one.",
        L"`result`: \"success\" when this Windows keeps the script.",
        L"check-if-lts-version|version=10.0.0.0|lts-script-url=https://example.com/lts.tvxdat"},
    CommandNote{Commands::CopyFileCommand, L"Copies `source` into the folder `target`, creating the folder.",
                SuccessOrFailure,
                L"copy-file|source=%WorkingDirectory%\\Readme.txt|target=%ProgramFiles%\\Product"},
    CommandNote{Commands::DeleteRegistryRunOnce,
                L"Deletes a RunOnce value of the current user: the program's own with `self=yes`.", Success,
                L"delete-registry-run-once|self=yes"},
    CommandNote{
        Commands::Download,
        L"Downloads `uri` to `file-path` with BITS, in the foreground with a progress dialog or in the "
        L"background (`background=yes`); `special-folder-name` names the file for later lines "
        L"(`%Name%`).",
        L"`result` (not while a background job runs), `copy-job-id`, and the absolute `uri` and "
        L"`file-path`.",
        L"download|uri=https://example.com/Product.msi|name=Product|file-path=Product.msi|special-folder-"
        L"name=Package"},
    CommandNote{Commands::EnableMsiLog,
                L"Turns on Windows Installer logging to `file-path` in the log folder.", SuccessOrFailure,
                L"enable-msi-log|log-mode=4095|file-path=install.log"},
    CommandNote{Commands::EndElevation,
                L"Ends an elevated section: the elevated copy of the program ends here with its outcome.",
                Success, L"end-elevation"},
    CommandNote{Commands::EndIf, L"Closes the nearest `if-*` block.",
                L"`result`: \"success\"; also on its `if-*`.", L"end-if"},
    CommandNote{
        Commands::Execute,
        L"Starts `program` with its arguments; waits with `wait=yes` or any exit-code rule; a missing "
        L"program aborts the run unless `if-exists=yes`.",
        SuccessOrFailure, L"execute|program=%WorkingDirectory%\\Tool.exe|arg1=/quiet|wait=yes"},
    CommandNote{
        Commands::IfInstalled,
        L"Enters its block when the product of `upgrade-code` is installed at `version` or later (without "
        L"`upgrade-code`: when `%InstalledVersion%` is at least `version`).",
        L"`result`: \"success\" when skipped or at its `end-if`.",
        L"if-installed|upgrade-code={7A3E52B1-6C0D-4E8F-9A21-5B7C00000702}|version=7.52.123"},
    CommandNote{Commands::IfNotBackground, L"Enters its block unless the background switch was given.",
                L"`result`: \"success\" when skipped or at its `end-if`.", L"if-not-background"},
    CommandNote{Commands::IfNotInstalled, L"The opposite of `if-installed`.",
                L"`result`: \"success\" when skipped or at its `end-if`.",
                L"if-not-installed|upgrade-code={7A3E52B1-6C0D-4E8F-9A21-5B7C00000702}|version=7.52.123"},
    CommandNote{Commands::IfOsIs32Bit, L"Enters its block on 32-bit Windows.",
                L"`result`: \"success\" when skipped or at its `end-if`.", L"if-os-32-bit"},
    CommandNote{Commands::IfOsIs64Bit, L"Enters its block on 64-bit Windows.",
                L"`result`: \"success\" when skipped or at its `end-if`.", L"if-os-64-bit"},
    CommandNote{
        Commands::IfRegistryCheck,
        L"Enters its block when the registry check is true: the key exists, the value exists, or the "
        L"value compares with `registry-value-data` as `registry-value-data-is` says.",
        L"`result`: \"success\" when skipped or at its `end-if`.",
        L"if-registry-check|registry-path=HKCU\\Software\\Product|registry-value-name=Version|registry-"
        L"value-data=4.2|registry-value-data-is=greater-than-or-equal|compare-as-version=yes"},
    CommandNote{
        Commands::Install,
        L"Installs the Windows Installer package `package` (copied into the installers folder first), with "
        L"the transform of the user's language.",
        L"`result` (\"success\" for 0 and 3010) and `msi-result`, the installer's return code.",
        L"install|package=%Package%|ui-level=basic|abort-on-failure=yes"},
    CommandNote{
        Commands::ReadRegistryInstallDirectory,
        L"Reads the product's folder from the registry into `%InstallDirectory%`.",
        L"`result`: \"repeat\" (runs on every pass).",
        L"read-registry-install-directory|registry-path=HKCU\\Software\\Product|registry-value-name=Folder"},
    CommandNote{
        Commands::ReadRegistryInstalledVersion,
        L"Reads the product's version from the registry (or the installer, by `upgrade-code`) into "
        L"`%InstalledVersion%`.",
        L"`result`: \"repeat\" (runs on every pass).",
        L"read-registry-installed-version|registry-path=HKCU\\Software\\Product|registry-value-name=Version"},
    CommandNote{
        Commands::Reboot,
        L"Arranges the restart of Windows when one is pending (or with `force=yes`) and ends the run; the "
        L"run resumes after the restart.",
        Success, L"reboot"},
    CommandNote{Commands::Reinstall, L"Repairs the product of `product-code` (or `upgrade-code`).",
                L"`result` and `msi-result`.",
                L"reinstall|upgrade-code={7A3E52B1-6C0D-4E8F-9A21-5B7C00000702}"},
    CommandNote{
        Commands::RequiresElevation,
        L"Opens an elevated section: an unelevated program hands the section's delegable commands to an "
        L"elevated copy of itself.",
        Success, L"requires-elevation|title=Setup|message=Administrator rights are needed."},
    CommandNote{Commands::Save, L"Writes the journal to disk now.", Success, L"save"},
    CommandNote{Commands::Self, L"Records the root URI that relative download URIs start from.",
                L"`uri`; `result`: \"repeat\".", L"self|uri=https://example.com/setup/"},
    CommandNote{Commands::SetEvent, L"Signals the program waiting on the named event.", Success,
                L"set-event|name=ProductSetup"},
    CommandNote{Commands::SetSpecialFolderPaths,
                L"Enters the files of finished downloads into the table of `%Name%` variables again (after a "
                L"restart).",
                L"`result`: \"repeat\".", L"set-special-folder-paths"},
    CommandNote{Commands::StartWindowsService, L"Starts the service `name`.", SuccessOrFailure,
                L"start-windows-service|name=BITS"},
    CommandNote{Commands::Uninstall, L"Removes the product of `product-code` (or `upgrade-code`).",
                L"`result` and `msi-result`.",
                L"uninstall|product-code={0A1B2C3D-1111-2222-3333-444455556666}"},
    CommandNote{Commands::ValidateFolderPermissions,
                L"Checks that `folder` gives its users full control and repairs it (elevated when needed).",
                SuccessOrFailure, L"validate-folder-permissions|folder=%ProgramFiles%\\Product"},
    CommandNote{
        Commands::Wait,
        L"Sleeps `seconds`, or waits for the process `process-id` or every process named `process-name`, "
        L"ending each after `life-span` seconds.",
        Success, L"wait|process-name=Tool.exe|life-span=60"},
    CommandNote{Commands::WindowsUpdatePause, L"Pauses Windows automatic updates for this run.", Success,
                L"windows-update-pause"},
    CommandNote{Commands::WindowsUpdateResume, L"Resumes Windows automatic updates.", Success,
                L"windows-update-resume"},
    CommandNote{
        Commands::WriteRegistryDword, L"Writes a DWORD value below HKEY_CURRENT_USER.", Success,
        L"write-registry-dword|registry-path=Software\\Product|registry-value-name=Count|registry-value-"
        L"data=1"},
    CommandNote{
        Commands::WriteRegistryString,
        L"Writes a string value below HKEY_CURRENT_USER: a command line from `program` and its arguments, "
        L"a path from `file-path`, or the text `registry-value-data`.",
        Success,
        L"write-registry-string|registry-path=Software\\Product|registry-value-name=Folder|file-path=%"
        L"ProgramFiles%\\Product"},
    CommandNote{
        Commands::WriteRegistryRunOnce,
        L"Writes a RunOnce value of the current user: this program on this script with `self=yes`, else "
        L"the command line of `program`.",
        Success, L"write-registry-run-once|self=yes"},
};
} // namespace

// A keyword that has no entry yields null, so a caller must check the result before reading any
// field.
const CommandNote* FindCommandNote(std::wstring_view keyword)
{
    // The search is linear, which is enough for a table of a few dozen entries. The wstring_view
    // comparison checks the whole keyword exactly and with case, so a keyword that differs only in
    // case finds nothing. If two entries ever shared a keyword, the earlier one would win.
    const auto note = std::find_if(Notes.begin(), Notes.end(),
                                   [keyword](const CommandNote& entry) { return keyword == entry.keyword; });
    // &*note points into the static array, not at a copy.
    return note == Notes.end() ? nullptr : &*note;
}
