#include "commands/download/Download.h"

#include "commands/PayloadDigest.h"
#include "commands/download/DownloadBookkeeping.h"
#include "commands/download/DownloadPaths.h"
#include "commands/download/HeldDownloadFolder.h"
#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "engine/ScriptRun.h"
#include "engine/SetupEngine.h"
#include "engine/SpecialFolders.h"
#include "logging/Log.h"
#include "system/DirectoryTree.h"
#include "system/download/BitsClient.h"
#include "ui/Messages.h"

#include <optional>

namespace
{
constexpr char Category[] = "RunCommandDownload";

// The earlier `download` line of the same URI, the background one whose job was taken over, gets the
// same result.
void SetResultOfBackgroundLine(ScriptRun& run, const std::wstring& uri, const wchar_t* result)
{
    const int index = EarlierDownloadLine(run, run.CurrentLine(), uri);
    if (index < 0)
        return;
    run.SetLineResult(index, result);
    LOG_INFO(Category, L"Setting %s for line number %d: '%s' to '%s'.", Params::Result, index,
             Commands::Download, result);
}

bool Download(BitsClient* client, const std::wstring& uri, const std::wstring& name,
              const std::wstring& target, bool background, std::wstring& jobId, bool& found)
{
    if (client == nullptr)
        return false;
    return client->Download(uri, name, target, background, jobId, found);
}

// A failed download leaves no file at its target: the elevated copy removes it only through the held
// folder, never by a name that could be a link.
void RefuseDownload(const std::wstring& target, const HeldDownloadFolder* held)
{
    if (held != nullptr)
        held->RemoveTarget();
    else
        DeleteDownloadTarget(target);
    ShowDownloadFailed();
}

// A pinned download fails like any other, and leaves no file at its target, when its pin is no digest
// (before anything is downloaded) or the file it put in place has other bytes. In the elevated copy a
// foreground file counts only once it is an ordinary file of the held folder.
bool CheckedDownload(BitsClient* client, const PayloadDigest& digest, const HeldDownloadFolder* held,
                     const std::wstring& uri, const std::wstring& name, const std::wstring& target,
                     bool background, std::wstring& jobId, bool& found)
{
    if (!IsWellFormed(digest, Category) || (held != nullptr && !held->Ready()))
    {
        RefuseDownload(target, held);
        return false;
    }
    if (!Download(client, uri, name, target, background, jobId, found))
        return false;
    if (background)
        return true;
    if (held != nullptr && !held->TargetInPlace())
    {
        ShowDownloadFailed(); // a link at the name is left alone
        return false;
    }
    // A background line only starts a job: the foreground line that puts the file in place checks it, a
    // new job's file, a job taken over or one that was transferred in an earlier run alike.
    if (FileAtPathMatchesDigest(digest, target, Category))
        return true;
    RefuseDownload(target, held);
    return false;
}
} // namespace

bool RunCommandDownload(ScriptRun& run, ScriptLine& line, BitsClient* client)
{
    SetupEngine& engine = run.engine;
    const std::wstring uri = line.Get(Params::Uri);
    const std::wstring name = LookupMessage(line.Get(Params::MessageIdName), line.Get(Params::Name));
    std::wstring path = line.Get(Params::FilePath);
    if (uri.empty() || name.empty() || path.empty())
    {
        LOG_ERROR(Category,
                  L"One of the requried parameters is missing: '%s' is '%s', '%s' is '%s' and '%s' is '%s'.",
                  Params::Uri, uri.c_str(), Params::Name, name.c_str(), Params::FilePath, path.c_str());
        return false;
    }
    const bool background = line.Get(Params::Background) == Words::Yes;
    const PayloadDigest digest = ReadPayloadDigest(line, Params::Sha256);

    const std::wstring fullUri = FullDownloadUri(engine.variables.rootUri, uri);
    if (!IsAbsoluteUri(uri))
    {
        LOG_INFO(Category, L"Generated full URI from relative path: '%s'.", fullUri.c_str());
        line.Set(Params::Uri, fullUri);
    }

    bool unknownFolder = false;
    const bool expanded = MakeSpecialFolderPath(engine, path, unknownFolder);
    if (unknownFolder)
        return false;
    const std::wstring target = DownloadTargetPath(engine.folders.setup, path, expanded);
    line.Set(Params::FilePath, target);

    if (line.Has(Params::SpecialFolderName))
    {
        const std::wstring key = L"%" + line.Get(Params::SpecialFolderName) + L"%";
        LOG_INFO(Category, L"Adding special folder map entry, name '%s', value '%s'.", key.c_str(),
                 target.c_str());
        engine.variables.specialFolders[key] = target;
    }
    CreateDirectoryTree(ParentFolder(target));

    std::wstring jobId = line.Get(Params::CopyJobId);
    LOG_INFO(Category, L"Downloading in the %s file '%s' from '%s' to '%s'. Existing Copy Job ID: %s",
             background ? L"background" : L"foreground", name.c_str(), fullUri.c_str(), target.c_str(),
             jobId.empty() ? L"(none)" : jobId.c_str());
    bool found = false;
    // The elevated copy holds the target's folder until the file is in place.
    std::optional<HeldDownloadFolder> held;
    if (engine.process.elevatedCopy)
        held.emplace(target);
    const bool ok = CheckedDownload(client, digest, held ? &*held : nullptr, fullUri, name, target,
                                    background, jobId, found);
    const wchar_t* result = ok ? Words::Success : Words::Failure;
    if (found)
        SetResultOfBackgroundLine(run, fullUri, result);
    LOG_INFO(Category, L"Adding parameter '%s' with JobID '%s'.", Params::CopyJobId, jobId.c_str());
    line.Set(Params::CopyJobId, jobId);
    if (found || !background)
        line.Set(Params::Result, result);
    return ok;
}

StepOutcome DownloadStep(ScriptRun& run, ScriptLine& line)
{
    if (RunCommandDownload(run, line, run.seams.downloads))
        return StepOutcome::Continue();
    return StepOutcome::EndRun(ExitFail, true);
}
