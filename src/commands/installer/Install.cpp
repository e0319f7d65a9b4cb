#include "commands/installer/Install.h"

#include "commands/PayloadDigest.h"
#include "commands/installer/InstallerCommandLine.h"
#include "commands/installer/InstallerOutcome.h"
#include "commands/installer/PackageFile.h"
#include "commands/installer/PackageSignature.h"
#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"
#include "logging/Utf.h"
#include "platform/FileExistence.h"
#include "reporting/Errors.h"
#include "system/InstallerUiLevel.h"
#include "system/MsiLibrary.h"
#include "ui/MessageIds.h"
#include "ui/Messages.h"

namespace
{
constexpr char Category[] = "RunCommandInstall";
constexpr wchar_t kNamePlaceholder[] = L"%NAME%";

std::wstring BoxTitle(const ScriptLine& line)
{
    return LookupMessage(line.Get(Params::MessageIdTitle), line.Get(Params::Title));
}

void ShowBoxUnlessEmpty(const ScriptLine& line, const std::wstring& text)
{
    if (!text.empty())
        PavexMessageBox(BoxTitle(line), text, line.Get(Params::Icon), BoxStyleDefault);
}

// A package that must not be installed (its bytes are not the pinned or the signed ones): the run is
// aborted with the line's hash-mismatch message.
void RefusePackage(SetupEngine& engine, const ScriptLine& line, const std::wstring& displayName)
{
    engine.outcome.abort = true;
    std::wstring text =
        LookupMessage(line.Get(Params::MessageIdHashMismatch), line.Get(Params::MessageHashMismatch));
    if (const size_t placeholder = text.find(kNamePlaceholder); placeholder != std::wstring::npos)
        text.replace(placeholder, std::char_traits<wchar_t>::length(kNamePlaceholder), displayName);
    ShowBoxUnlessEmpty(line, text);
}

// The failure message of the abort path. Below the full UI Windows Installer shows nothing itself, so
// the two failures a user can act on get texts of their own.
std::wstring FailureMessage(const ScriptLine& line, UINT code, INSTALLUILEVEL level)
{
    if (level != INSTALLUILEVEL_FULL && code == ERROR_INSTALL_ALREADY_RUNNING)
        return LookupMessage(DecimalText(MessageInstallInProgress), std::wstring());
    if (level != INSTALLUILEVEL_FULL && code == ERROR_INSTALL_PACKAGE_REJECTED)
        return LookupMessage(DecimalText(MessageInstallForbidden), std::wstring());
    return LookupMessage(line.Get(Params::MessageIdMessage), line.Get(Params::Message));
}

// The installer's code on the line and in the flags; a failure aborts the run when the line asks.
void RecordOutcome(SetupEngine& engine, ScriptLine& line, UINT code, INSTALLUILEVEL level)
{
    const InstallerOutcome outcome = OutcomeOfInstallerCode(code);
    line.Set(Params::Result, outcome.succeeded ? Words::Success : Words::Failure);
    line.Set(Params::MsiResult, DecimalText(static_cast<int>(code)));

    if (outcome.reboot == RebootWhenConvenient)
        LOG_INFO(Category, L"Flagging for reboot at next reboot command.");
    else if (outcome.reboot == RebootNow)
        LogRestartInitiated(Category);
    RaiseRebootFlag(engine, outcome.reboot);

    if (outcome.succeeded || !line.IsYes(Params::AbortOnFailure))
        return;
    LOG_ERROR(Category,
              L"The Windows Installer return code must be ERROR_SUCCESS (%d) to succeed. Flagging for abort.",
              ERROR_SUCCESS);
    ShowBoxUnlessEmpty(line, FailureMessage(line, code, level));
    engine.outcome.abort = true;
}
} // namespace

void RunCommandInstall(SetupEngine& engine, ScriptLine& line)
{
    const std::wstring displayName = LookupMessage(line.Get(Params::MessageIdName), line.Get(Params::Name));
    const INSTALLUILEVEL level = SetInstallerUILevel(line.Get(Params::UiLevel), INSTALLUILEVEL_BASIC, engine);

    std::wstring rendered;
    const std::optional<std::wstring> source = RenderPackagePath(engine, line.Get(Params::Package), rendered);
    if (!source || !IsExistingFile(*source))
    {
        LOG_ERROR(Category, L"Installer file not found '%s', skipping installation.", rendered.c_str());
        return;
    }

    const std::wstring installPath = CopyIntoInstallers(engine, *source);
    // Held until Windows Installer is done, so the file that was verified is the file that is installed.
    const UniqueFileHandle package = OpenReadOnlyShared(installPath);
    if (!package)
    {
        const DWORD error = ::GetLastError();
        LOG_ERROR(Category,
                  L"Installer file could not be opened for reading, skipping installation: '%s'. Error "
                  L"code 0x%X, '%s'.",
                  installPath.c_str(), error, FormatSystemMessage(error, nullptr, 0).c_str());
        // A failed installation, with the code Windows Installer gives for a package it cannot open.
        RecordOutcome(engine, line, ERROR_INSTALL_PACKAGE_OPEN_FAILED, level);
        return;
    }
    // The pin is checked on the held copy, the bytes Windows Installer is about to read.
    if (!FileMatchesDigest(ReadPayloadDigest(line, Params::Sha256), package.Get(), installPath, Category))
    {
        RefusePackage(engine, line, displayName);
        return;
    }
    if (CheckPackageSignature(installPath) == SignatureVerdict::Refuse)
    {
        RefusePackage(engine, line, displayName);
        return;
    }

    const std::wstring commandLine =
        AppendTransform(line.Get(Params::CommandLine), ChooseTransform(engine, line));
    LOG_INFO(Category, L"Installing package '%s' with command line '%s', UI level '%d'.", installPath.c_str(),
             commandLine.c_str(), static_cast<int>(level));
    const UINT code = Msi::InstallProduct(installPath.c_str(), commandLine.c_str());
    LOG_INFO(Category, L"MsiInstallProductW returned %d: %s", static_cast<int>(code),
             OutcomeOfInstallerCode(code).succeeded ? Words::Success : Words::Failure);
    RecordOutcome(engine, line, code, level);
}
