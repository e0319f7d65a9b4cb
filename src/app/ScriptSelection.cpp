/*
 * Decides which script a run reads and where its journal goes. ChooseScript takes an explicit path
 * or URL from the positional arguments. When there is none, it falls to ChooseLocalOrWebScript,
 * which prefers a script in the program's folder and downloads the build's web script only when
 * none is found. Local scripts get their journal path from GetTargetFilePath.
 */
#include "app/ScriptSelection.h"

#include "commands/download/DownloadScriptAtUrl.h"
#include "commands/elevation/ElevatedCommandLine.h"
#include "engine/SetupDirectories.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"
#include "logging/Utf.h"
#include "platform/FileExistence.h"
#include "platform/FindFile.h"
#include "resource.h"
#include "ui/Messages.h"

namespace
{
constexpr char Category[] = "Run";
constexpr wchar_t kDiscScript[] = L"Setup\\Pavex4DiscScript.tvxdat";
constexpr wchar_t kUpdateScript[] = L"Pavex4UpdateScript.tvxdat";
constexpr wchar_t kSetupFolder[] = L"Setup\\";
constexpr wchar_t kAnyScript[] = L"*.tvxdat";

bool IsWebAddress(const std::wstring& text)
{
    return text.rfind(L"http://", 0) == 0 || text.rfind(L"https://", 0) == 0;
}

ScriptChoice ChooseLocalOrWebScript(SetupEngine& engine, BitsClient* downloads)
{
    ScriptChoice choice;
    const std::wstring& folder = engine.folders.working;
    std::wstring input;
    Utf8WideFormat format = LogFormatLiteral<L"No script file specified on the command line, reading from "
                                             L"downloaded update script file '%s', writing to '%s'.">();
    // Preference order: the disc script under Setup, then the update script beside the program,
    // then the first .tvxdat under Setup; only the disc script changes the log text.
    if (PathExists(folder + kDiscScript))
    {
        input = folder + kDiscScript;
        format = LogFormatLiteral<L"No script file specified on the command line, reading from default local "
                                  L"disc script file '%s', writing to '%s'.">();
    }
    else if (PathExists(folder + kUpdateScript))
    {
        input = folder + kUpdateScript;
    }
    else if (const std::wstring any = FirstMatchingName(folder + kSetupFolder + kAnyScript); !any.empty())
    {
        input = folder + kSetupFolder + any;
    }

    if (!input.empty())
    {
        choice.paths.input = input;
        choice.paths.output = GetTargetFilePath(engine, input);
        PAVEX_LOG_FORMAT(SeverityInfo, Category, format, choice.paths.input.c_str(),
                         choice.paths.output.c_str());
        return choice;
    }

    LOG_INFO(Category, L"No script specified on command line, downloading script.");
    const std::wstring url = GetResourcesString(IDS_SCRIPT_URL, L"Script URL");
    // An empty URL in the string table fails the run without trying a download.
    choice.returnCode = url.empty() ? ExitFail : DownloadScriptAtUrl(engine, url, choice.paths, downloads);
    // In an elevated copy, a successful download ends the run here: the flag tells RunSetup there
    // is nothing to process.
    if (choice.returnCode == ExitSuccess && engine.process.elevatedCopy)
    {
        LOG_INFO(Category, L"Successfully enabled BITS service, exiting elevated instance.");
        choice.elevatedBitsSetupOnly = true;
    }
    return choice;
}

} // namespace

std::wstring SpawnedScriptName(const std::wstring& input, const std::wstring& sequence)
{
    // Example: "C:\s\a.tvxdat" with sequence "2" gives "C:\s\aSpawned2.tvxdat"; with no dot at
    // all, the suffix is appended at the end.
    const size_t dot = input.rfind(L'.');
    if (dot == std::wstring::npos)
        return input + L"Spawned" + sequence;
    return input.substr(0, dot) + L"Spawned" + sequence + input.substr(dot);
}

ScriptChoice ChooseScript(SetupEngine& engine, const std::vector<std::wstring>& positional,
                          BitsClient* downloads, const ElevatedCommandLine* elevatedCopy)
{
    if (positional.size() <= 1)
    {
        if (positional.empty())
            return {};
        return ChooseLocalOrWebScript(engine, downloads);
    }

    ScriptChoice choice;
    const std::wstring& script = positional[1];
    if (IsWebAddress(script))
    {
        LOG_INFO(Category, L"Command line argument is a web script path.");
        choice.returnCode = DownloadScriptAtUrl(engine, script, choice.paths, downloads);
        return choice;
    }

    // A path that exists as given is used as is; otherwise it is taken relative to the working
    // folder, which ends in a backslash.
    choice.paths.input = PathExists(script) ? script : engine.folders.working + script;
    if (elevatedCopy != nullptr)
    {
        choice.paths.output = GetTargetFilePath(
            engine, SpawnedScriptName(choice.paths.input, DecimalText(elevatedCopy->sequence)));
        // Recorded so the instance check does not count the waiting parent as a second instance.
        choice.parentProcessId = elevatedCopy->parentProcessId;
    }
    else
    {
        choice.paths.output = GetTargetFilePath(engine, choice.paths.input);
    }
    LOG_INFO(Category, L"Reading specified disc script from '%s', writing to '%s'.",
             choice.paths.input.c_str(), choice.paths.output.c_str());
    return choice;
}
