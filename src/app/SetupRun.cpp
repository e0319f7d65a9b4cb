/*
 * Drives one run in a fixed order: folders, UI language, command line, an elevated copy's journal
 * digest, the first-run language question, setup folders, script choice, the instance check, then
 * loading and processing. Each failing step returns its code at once, and later steps read what
 * earlier ones stored in the engine. The short overload builds the product's seams around a
 * downloads client that lives for the whole run.
 */
#include "app/SetupRun.h"

#include "app/CommandLine.h"
#include "app/ScriptSelection.h"
#include "app/StartupFolders.h"
#include "app/UniqueInstance.h"
#include "commands/CommandTable.h"
#include "commands/elevation/ElevatedCommandLine.h"
#include "commands/elevation/ElevatedSection.h"
#include "engine/ScriptFile.h"
#include "engine/ScriptProcessor.h"
#include "engine/SetupDirectories.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"
#include "system/ProcessElevation.h"
#include "system/download/BitsClient.h"
#include "ui/LanguageDialog.h"
#include "ui/LanguageOverride.h"
#include "ui/UiLanguage.h"

#include <optional>
#include <vector>

namespace
{
constexpr char Category[] = "Run";

void ChooseUiLanguage(SetupEngine& engine)
{
    const LANGID systemLanguage = GetSystemDefaultUILanguage();
    const LANGID userLanguage = GetUserDefaultUILanguage();
    LOG_INFO(Category, L"Default system UI language: 0x%04x, Default user UI language: 0x%04x.",
             systemLanguage, userLanguage);
    // A language the user picked before wins over the default UI language; either one is mapped to
    // the closest supported language.
    const LANGID override = GetLanguageOverride();
    SetUiLanguage(engine.transforms.GetBestLanguageId(override != 0 ? override : userLanguage));
}

// The first run of a user asks for the language; false when the user cancelled.
bool AskLanguageOnFirstRun(const SetupEngine& engine, bool productKeyPresent)
{
    // Quiet runs and users who ran setup before keep the language chosen from the system.
    if (engine.process.quiet || productKeyPresent)
        return true;
    CLanguageDlg dialog(UiLanguage());
    if (dialog.DoModal() != IDOK)
        return false;
    SetUiLanguage(dialog.Language());
    // Recorded as the override, which ChooseUiLanguage prefers over the user's default.
    SetLanguageOverride(UiLanguage());
    return true;
}

void WarnAboutElevationMismatch(const SetupEngine& engine)
{
    // Only logged: a mismatch between the switch and the real elevation does not stop the run.
    if (engine.process.elevatedCopy && !engine.process.elevated)
        LOG_WARNING(Category,
                    L"The 'elevated' command line parameter was specified but the process is not elevated.");
    else if (!engine.process.elevatedCopy && engine.process.elevated)
        LOG_WARNING(Category,
                    L"The 'elevated' command line parameter was not specified but the process is elevated.");
}

} // namespace

ExitCode RunSetup(SetupEngine& engine, const wchar_t* commandLine, bool productKeyPresent,
                  const ProcessorSeams& seams)
{
    LOG_INFO(Category, L"Initializing with command line '%s'", commandLine);
    // Start-up refuses anything older than Windows 10, so the Vista test always passes.
    LOG_INFO(Category, L"OS is Vista or above.");
    engine.process.elevated = IsProcessElevated();
    SetLoggingPath(engine);
    SetWorkingFolderAndModuleName(engine);
    ChooseUiLanguage(engine);

    std::vector<std::wstring> positional;
    // False means the scripturl box was shown; the run ends as a success.
    if (!ParseCommandLine(commandLine, positional, engine))
        return ExitSuccess;
    // An elevated copy on a script runs only the journal its parent saved and named by its digest: a
    // copy without one (started by hand) does nothing at all.
    std::optional<ElevatedCommandLine> elevatedCopy;
    // An elevated copy without a script argument skips this; ChooseScript then treats it as a
    // download-only run.
    if (engine.process.elevatedCopy && positional.size() > 1)
    {
        elevatedCopy = ParseElevatedCommandLine(commandLine);
        if (!elevatedCopy)
            return ExitFail;
        engine.process.parentJournalDigest = elevatedCopy->journalDigest;
    }
    // A copy that ended with 0 would have its parent take the section for done.
    if (!AskLanguageOnFirstRun(engine, productKeyPresent))
        return engine.process.elevatedCopy ? ExitFail : ExitSuccess;
    // Applied after the language question, so the transform matches the language the user picked.
    engine.transforms.SetLanguageTransform(UiLanguage());
    SetSetupDirectory(engine);
    SetMsiDirectory(engine);

    ScriptChoice choice =
        ChooseScript(engine, positional, seams.downloads, elevatedCopy ? &*elevatedCopy : nullptr);
    // The instance check runs only after a successful choice, so it cannot hide an earlier failure
    // code.
    if (choice.returnCode == ExitSuccess)
        choice.returnCode = VerifyUniqueInstance(engine.folders.programName, choice.parentProcessId);
    WarnAboutElevationMismatch(engine);
    // A download-only elevated copy returns success here without loading any script.
    if (choice.returnCode != ExitSuccess || choice.elevatedBitsSetupOnly)
        return choice.returnCode;

    const ScriptLoad load = LoadScript(engine, choice.paths.input, choice.paths.output);
    if (load == ScriptLoad::NotFound)
        LOG_ERROR(Category, L"File not found, aborting.");
    // Any load result other than Loaded fails the run; only NotFound is logged here.
    if (load != ScriptLoad::Loaded)
        return ExitFail;
    return ProcessScript(engine, choice.paths, seams);
}

ExitCode RunSetup(SetupEngine& engine, const wchar_t* commandLine, bool productKeyPresent)
{
    // Owned here so the cancel callback's reference stays valid through the whole processing.
    BitsClient downloads;
    ProcessorSeams product{CommandTable(), &downloads};
    product.cancelDownloadJobs = [&downloads] { downloads.CancelBackgroundCopyJobs(); };
    product.delegatedStep = &DelegatedCommandStep;
    return RunSetup(engine, commandLine, productKeyPresent, product);
}
