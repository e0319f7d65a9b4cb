/*
 * Fetches a web script before it is loaded and records where later relative downloads come from.
 * In the elevated copy nothing is fetched: starting the BITS service is the whole result.
 * Elsewhere the local Download helper hands the URL to the BITS client and turns its boolean into
 * an exit code. Whatever the outcome, the root URI follows the URL.
 */
#include "commands/download/DownloadScriptAtUrl.h"

#include "commands/download/DownloadPaths.h"
#include "commands/system/StartWindowsService.h"
#include "engine/SetupDirectories.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"
#include "system/download/BitsClient.h"
#include "ui/MessageIds.h"
#include "ui/Messages.h"

namespace
{
constexpr char Category[] = "DownloadScriptAtUrl";
constexpr wchar_t kBitsService[] = L"BITS";

ExitCode Download(const std::wstring& url, const std::wstring& target, BitsClient* client)
{
    if (client == nullptr)
        return ExitFail;
    std::wstring jobId;
    bool found = false;
    // The job ID and found flag the client fills are dropped; only the returned boolean decides
    // the code.
    const bool ok = client->Download(url, LocalizedStringFromResources(MessageWebScriptName), target, false,
                                     jobId, found);
    return ok ? ExitSuccess : ExitFail;
}
} // namespace

ExitCode DownloadScriptAtUrl(SetupEngine& engine, const std::wstring& url, ScriptPaths& paths,
                             BitsClient* client)
{
    const std::wstring target = GetTargetFilePath(engine, url);
    LOG_INFO(Category, L"Downloading web script from '%s', writing to '%s'.", url.c_str(), target.c_str());
    ExitCode result = ExitFail;
    if (engine.process.elevatedCopy)
        result = StartWindowsService(kBitsService) ? ExitSuccess : ExitFail;
    else
        result = Download(url, target, client);
    engine.variables.rootUri = RootUriOf(url);
    // Only a script that is in replaces the run's own: after a failed download the run's journal is
    // still the one to save.
    if (result == ExitSuccess)
    {
        paths.input = target;
        paths.output = target;
    }
    return result;
}
