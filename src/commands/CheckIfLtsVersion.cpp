#include "commands/CheckIfLtsVersion.h"

#include "commands/PayloadDigest.h"
#include "commands/download/DownloadScriptAtUrl.h"
#include "engine/Keywords.h"
#include "engine/ScriptFile.h"
#include "engine/ScriptLine.h"
#include "engine/ScriptRun.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"
#include "system/WindowsVersion.h"

#include <windows.h>

#include <array>
#include <cwchar>

namespace
{
constexpr char Category[] = "Run";

// The first four dot-separated decimal components; missing ones are 0.
std::array<DWORD, 4> VersionComponents(const std::wstring& version)
{
    std::array<DWORD, 4> components{};
    size_t start = 0;
    for (DWORD& component : components)
    {
        if (start > version.size())
            break;
        component = static_cast<DWORD>(std::wcstoul(version.c_str() + start, nullptr, 10));
        const size_t dot = version.find(L'.', start);
        start = dot == std::wstring::npos ? version.size() + 1 : dot + 1;
    }
    return components;
}

bool IsWindowsAtLeast(const std::array<DWORD, 4>& version)
{
    return IsSupportedWindowsVersion(VER_GREATER_EQUAL, version[0], version[1], static_cast<WORD>(version[2]),
                                     static_cast<WORD>(version[3]), 0);
}
} // namespace

bool RunCommandCheckIfLtsVersion(const ScriptLine& line)
{
    const std::wstring& version = line.Get(Params::Version);
    LOG_INFO("RunCommandCheckIfLtsVersion", L"Checking current OS version against the LTS version '%s'.",
             version.c_str());
    return !IsWindowsAtLeast(VersionComponents(version));
}

StepOutcome CheckIfLtsVersionStep(ScriptRun& run, ScriptLine& line)
{
    return CheckIfLtsVersion(run, line,
                             [&run](const std::wstring& url, ScriptPaths& paths)
                             { return DownloadScriptAtUrl(run.engine, url, paths, run.seams.downloads); });
}

StepOutcome CheckIfLtsVersion(ScriptRun& run, ScriptLine& line, const ScriptDownload& download)
{
    if (!line.Has(Params::Version) || !line.Has(Params::LtsScriptUrl))
    {
        LOG_ERROR(Category, L"The '%s' command must have '%s' and '%s' parameters.",
                  Commands::CheckIfLtsVersion, Params::Version, Params::LtsScriptUrl);
        return StepOutcome::ReturnAtOnce(ExitSuccess);
    }
    if (!RunCommandCheckIfLtsVersion(line))
    {
        line.Set(Params::Result, Words::Success); // this Windows keeps the current script
        return StepOutcome::Continue();
    }

    const std::wstring url = line.Get(Params::LtsScriptUrl);
    LOG_WARNING(Category, L"This OS requires the LTS update script, downloading a new script from '%s'",
                url.c_str());
    // The line keeps its text, so a later run checks again. A pinned script with other bytes is a failed
    // download; the journal saved at the end of the run takes its place.
    const PayloadDigest digest = ReadPayloadDigest(line, Params::LtsScriptSha256);
    if (!IsWellFormed(digest, Category) || download(url, run.paths) != ExitSuccess ||
        !FileAtPathMatchesDigest(digest, run.paths.input, Category))
    {
        LOG_ERROR(Category, L"Failed to download LTS update script.");
        return StepOutcome::EndRun(ExitFail, false);
    }
    // Index 0 is the "self" line put in front of the downloaded script; processing goes on at index 1.
    const auto load = [&run](SetupEngine& engine)
    { return LoadScriptFile(engine, run.paths.input, run.paths.output); };
    if (!run.ReplaceScriptAndGoOnAt(load, 1))
    {
        LOG_ERROR(Category, L"Failed to load LTS script file, aborting.");
        return StepOutcome::EndRun(ExitFail, false);
    }
    return StepOutcome::ContinueWithoutStoring();
}
