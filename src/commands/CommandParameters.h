/*
 * Each declaration pairs a parameter keyword with the kind its value must pass, and may add a use
 * (Required, Optional, Numbered, WrittenBack) and a default word; fields an entry leaves out take
 * what ParameterDeclaration gives them. The Kind and Use aliases only shorten the rows. The arrays
 * are inline constexpr, so each is one object in every translation unit and can sit in the
 * constexpr dispatch table of CommandTable.cpp, which hands each list to its row. Several commands
 * share groups: the registry comparison group, the message and title pairs, and the numbered
 * argument pair.
 */
#pragma once
// The parameters of each command, named by its row of the command table. `result` belongs to every
// line and is not listed. tools/check-parameters.py fails when a handler reads a parameter that its
// list does not declare; the script checker and the script reference are made from these lists.

#include "engine/Keywords.h"
#include "engine/ParameterDeclaration.h"

namespace CommandParameters
{
using Kind = ParameterKind;
using Use = ParameterUse;

// No parameter is required, since force or an abort flag set earlier can end the run alone. The
// registry group is consulted through CheckRegistry only when if-registry-check is yes, and its
// comparison defaults to Words::EqualTo.
inline constexpr ParameterDeclaration Abort[] = {
    {Params::Force, Kind::YesNo},
    {Params::IfBackground, Kind::YesNo},
    {Params::IfRegistryCheck, Kind::YesNo},
    {Params::RegistryPath, Kind::RegistryPath},
    {Params::RegistryValueName, Kind::Text},
    {Params::RegistryValueData, Kind::Text},
    {Params::RegistryValueDataIs, Kind::Comparison, Use::Optional, Words::EqualTo},
    {Params::CompareAsNumber, Kind::YesNo},
    {Params::CompareAsVersion, Kind::YesNo},
    {Params::Message, Kind::Text},
    {Params::MessageIdMessage, Kind::MessageId},
    {Params::Title, Kind::Text},
    {Params::MessageIdTitle, Kind::MessageId},
    {Params::Icon, Kind::IconWord},
};

// Message and title each come as literal text and as a message id, both handed to LookupMessage;
// either abort-on answer turns the box into a yes/no question.
inline constexpr ParameterDeclaration Alert[] = {
    {Params::Message, Kind::Text},
    {Params::MessageIdMessage, Kind::MessageId},
    {Params::Title, Kind::Text},
    {Params::MessageIdTitle, Kind::MessageId},
    {Params::Icon, Kind::IconWord},
    {Params::YesNoSetAbortOnYes, Kind::YesNo},
    {Params::YesNoSetAbortOnNo, Kind::YesNo},
    {Params::IfRegistryCheck, Kind::YesNo},
    {Params::RegistryPath, Kind::RegistryPath},
    {Params::RegistryValueName, Kind::Text},
    {Params::RegistryValueData, Kind::Text},
    {Params::RegistryValueDataIs, Kind::Comparison, Use::Optional, Words::EqualTo},
    {Params::CompareAsNumber, Kind::YesNo},
    {Params::CompareAsVersion, Kind::YesNo},
};

// Version and URL are required here and checked again by the command, which returns at once with
// success when either is missing; the digest is optional and goes to ReadPayloadDigest before the
// downloaded script is loaded.
inline constexpr ParameterDeclaration CheckIfLtsVersion[] = {
    {Params::Version, Kind::Version, Use::Required},
    {Params::LtsScriptUrl, Kind::Uri, Use::Required},
    {Params::LtsScriptSha256, Kind::Sha256Digest},
};

// Shared by the if-installed and if-not-installed rows of the table.
inline constexpr ParameterDeclaration InstalledCheck[] = {
    {Params::UpgradeCode, Kind::Guid},
    {Params::Version, Kind::Version, Use::Required},
};

// The same registry group that Abort and Alert carry, with the path required because the check is
// the whole command.
inline constexpr ParameterDeclaration RegistryCheck[] = {
    {Params::RegistryPath, Kind::RegistryPath, Use::Required},
    {Params::RegistryValueName, Kind::Text},
    {Params::RegistryValueData, Kind::Text},
    {Params::RegistryValueDataIs, Kind::Comparison, Use::Optional, Words::EqualTo},
    {Params::CompareAsNumber, Kind::YesNo},
    {Params::CompareAsVersion, Kind::YesNo},
};

// Reboot reads only force.
inline constexpr ParameterDeclaration Reboot[] = {
    {Params::Force, Kind::YesNo},
};

// The title and message pairs here have no icon word, unlike Abort and Alert.
inline constexpr ParameterDeclaration RequiresElevation[] = {
    {Params::Force, Kind::YesNo},
    {Params::Title, Kind::Text},
    {Params::MessageIdTitle, Kind::MessageId},
    {Params::Message, Kind::Text},
    {Params::MessageIdMessage, Kind::MessageId},
};

// Only program is required. Arg and arg-quoted are declared Numbered, as in WriteRegistryString
// and WriteRegistryRunOnce, and the three exit-code parameters must pass the ExitCode test.
inline constexpr ParameterDeclaration Execute[] = {
    {Params::Program, Kind::Path, Use::Required},
    {Params::Arg, Kind::Text, Use::Numbered},
    {Params::ArgQuoted, Kind::Text, Use::Numbered},
    {Params::ForceNoQuotes, Kind::YesNo},
    {Params::IfExists, Kind::YesNo},
    {Params::IfElevated, Kind::YesNo},
    {Params::Elevate, Kind::YesNo},
    {Params::SetZOrderTop, Kind::YesNo},
    {Params::Wait, Kind::YesNo},
    {Params::RebootOnExitCode, Kind::ExitCode},
    {Params::RebootNowOnExitCode, Kind::ExitCode},
    {Params::AbortOnExitCodeNot, Kind::ExitCode},
    {Params::Message, Kind::Text},
    {Params::MessageIdMessage, Kind::MessageId},
    {Params::Title, Kind::Text},
    {Params::MessageIdTitle, Kind::MessageId},
    {Params::Icon, Kind::IconWord},
    {Params::Sha256, Kind::Sha256Digest},
};

// Nothing is required; every value but the process name must be a whole number.
inline constexpr ParameterDeclaration Wait[] = {
    {Params::Seconds, Kind::WholeNumber},
    {Params::ProcessId, Kind::WholeNumber},
    {Params::ProcessName, Kind::Text},
    {Params::LifeSpan, Kind::WholeNumber},
};

// Log mode and file path are both required; force is the only optional one.
inline constexpr ParameterDeclaration EnableMsiLog[] = {
    {Params::LogMode, Kind::WholeNumber, Use::Required},
    {Params::FilePath, Kind::Path, Use::Required},
    {Params::Force, Kind::YesNo},
};

// The UI level defaults to the word basic, as in Reinstall and Uninstall; msi-result is declared
// WrittenBack.
inline constexpr ParameterDeclaration Install[] = {
    {Params::Package, Kind::Path, Use::Required},
    {Params::CommandLine, Kind::Text},
    {Params::UiLevel, Kind::InstallerUi, Use::Optional, L"basic"},
    {Params::TransformLangId, Kind::LanguageId},
    {Params::Name, Kind::Text},
    {Params::MessageIdName, Kind::MessageId},
    {Params::MessageHashMismatch, Kind::Text},
    {Params::MessageIdHashMismatch, Kind::MessageId},
    {Params::Message, Kind::Text},
    {Params::MessageIdMessage, Kind::MessageId},
    {Params::Title, Kind::Text},
    {Params::MessageIdTitle, Kind::MessageId},
    {Params::Icon, Kind::IconWord},
    {Params::AbortOnFailure, Kind::YesNo},
    {Params::Sha256, Kind::Sha256Digest},
    {Params::MsiResult, Kind::ExitCode, Use::WrittenBack},
};

// Only the registry path is required; the value name is optional text.
inline constexpr ParameterDeclaration ReadRegistryInstallDirectory[] = {
    {Params::RegistryPath, Kind::RegistryPath, Use::Required},
    {Params::RegistryValueName, Kind::Text},
};

// Adds an optional upgrade code to the same path and value name that the install-directory read
// takes.
inline constexpr ParameterDeclaration ReadRegistryInstalledVersion[] = {
    {Params::RegistryPath, Kind::RegistryPath, Use::Required},
    {Params::RegistryValueName, Kind::Text},
    {Params::UpgradeCode, Kind::Guid},
};

// Neither the product code nor the upgrade code is declared Required.
inline constexpr ParameterDeclaration Reinstall[] = {
    {Params::ProductCode, Kind::Guid},
    {Params::UpgradeCode, Kind::Guid},
    {Params::UiLevel, Kind::InstallerUi, Use::Optional, L"basic"},
    {Params::Message, Kind::Text},
    {Params::MessageIdMessage, Kind::MessageId},
    {Params::Title, Kind::Text},
    {Params::MessageIdTitle, Kind::MessageId},
    {Params::Icon, Kind::IconWord},
    {Params::AbortOnFailure, Kind::YesNo},
    {Params::MsiResult, Kind::ExitCode, Use::WrittenBack},
};

// Declares the same parameters as Reinstall, plus a command line and a transform language id.
inline constexpr ParameterDeclaration Uninstall[] = {
    {Params::ProductCode, Kind::Guid},
    {Params::UpgradeCode, Kind::Guid},
    {Params::CommandLine, Kind::Text},
    {Params::UiLevel, Kind::InstallerUi, Use::Optional, L"basic"},
    {Params::TransformLangId, Kind::LanguageId},
    {Params::Message, Kind::Text},
    {Params::MessageIdMessage, Kind::MessageId},
    {Params::Title, Kind::Text},
    {Params::MessageIdTitle, Kind::MessageId},
    {Params::Icon, Kind::IconWord},
    {Params::AbortOnFailure, Kind::YesNo},
    {Params::MsiResult, Kind::ExitCode, Use::WrittenBack},
};

// Source and target are both required paths.
inline constexpr ParameterDeclaration CopyFileCommand[] = {
    {Params::Source, Kind::Path, Use::Required},
    {Params::Target, Kind::Path, Use::Required},
};

// Self is a yes/no word; the value name is optional text.
inline constexpr ParameterDeclaration DeleteRegistryRunOnce[] = {
    {Params::Self, Kind::YesNo},
    {Params::RegistryValueName, Kind::Text},
};

// The name must pass the Name test, not the looser Text test.
inline constexpr ParameterDeclaration SetEvent[] = {
    {Params::Name, Kind::Name, Use::Required},
};

// Message and title are accepted only as literal text here; the list has no message ids.
inline constexpr ParameterDeclaration StartWindowsService[] = {
    {Params::Name, Kind::Name, Use::Required},
    {Params::AbortOnFailure, Kind::YesNo},
    {Params::Message, Kind::Text},
    {Params::Title, Kind::Text},
    {Params::Icon, Kind::IconWord},
    {Params::IfOsVista, Kind::YesNo},
};

// Target is plain Text here, where CopyFileCommand requires a Path.
inline constexpr ParameterDeclaration ValidateFolderPermissions[] = {
    {Params::Folder, Kind::Path, Use::Required},
    {Params::Target, Kind::Text},
    {Params::Icon, Kind::IconWord},
};

// The registry path passes only the Text test, not RegistryPath as in the read commands; the data
// must be a whole number and is required.
inline constexpr ParameterDeclaration WriteRegistryDword[] = {
    {Params::RegistryPath, Kind::Text, Use::Required},
    {Params::RegistryValueName, Kind::Text},
    {Params::RegistryValueData, Kind::WholeNumber, Use::Required},
};

// Only the registry path is required; program with its numbered arguments, file path and plain
// data text are all optional.
inline constexpr ParameterDeclaration WriteRegistryString[] = {
    {Params::RegistryPath, Kind::Text, Use::Required},
    {Params::RegistryValueName, Kind::Text},
    {Params::Program, Kind::Path},
    {Params::Arg, Kind::Text, Use::Numbered},
    {Params::ArgQuoted, Kind::Text, Use::Numbered},
    {Params::FilePath, Kind::Path},
    {Params::ForceNoQuotes, Kind::YesNo},
    {Params::RegistryValueData, Kind::Text},
};

// The value name defaults to Words::PavexSetup, the same name whose RunOnce entry Abort deletes.
inline constexpr ParameterDeclaration WriteRegistryRunOnce[] = {
    {Params::Self, Kind::YesNo},
    {Params::Program, Kind::Path},
    {Params::Arg, Kind::Text, Use::Numbered},
    {Params::ArgQuoted, Kind::Text, Use::Numbered},
    {Params::RegistryValueName, Kind::Text, Use::Optional, Words::PavexSetup},
};

// URI and file path are required; the digest and copy job id are optional.
inline constexpr ParameterDeclaration Download[] = {
    {Params::Uri, Kind::Uri, Use::Required},
    {Params::FilePath, Kind::Path, Use::Required},
    {Params::Name, Kind::Text},
    {Params::MessageIdName, Kind::MessageId},
    {Params::Background, Kind::YesNo},
    {Params::ForegroundOnXpLimitedUser, Kind::YesNo},
    {Params::SpecialFolderName, Kind::Name},
    {Params::CopyJobId, Kind::Guid},
    {Params::Sha256, Kind::Sha256Digest},
};

// The URI is the only parameter and is optional.
inline constexpr ParameterDeclaration Self[] = {
    {Params::Uri, Kind::Uri},
};

// All three parameters are optional.
inline constexpr ParameterDeclaration SetSpecialFolderPaths[] = {
    {Params::SpecialFolderName, Kind::Name},
    {Params::FilePath, Kind::Path},
    {Params::CopyJobId, Kind::Guid},
};
} // namespace CommandParameters
