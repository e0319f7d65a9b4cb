#pragma once
// What a command's row says about its parameters: the script checker and the reference read these
// declarations, and a check of the source tree keeps them true to what the handlers read. The program
// itself carries them only as small constant arrays.

#include <span>

// The kind of value a parameter holds; values are compared exactly and case-sensitively.
enum class ParameterKind : unsigned char
{
    Text,
    YesNo,        // "yes" is true; anything else is false
    WholeNumber,  // decimal digits
    ExitCode,     // signed decimal
    Guid,         // braced: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
    Version,      // dotted decimal
    Uri,          // absolute, or relative to the script's root URI
    Path,         // may start with a special-folder variable
    MessageId,    // decimal message ID of the message tables
    IconWord,     // "info", "warning", "error" or "none"
    LanguageId,   // decimal Windows language ID
    InstallerUi,  // a Windows Installer UI level word
    Comparison,   // "equal-to", "greater-than", ...
    RegistryPath, // a root such as HKLM\ followed by the subkey
    Sha256Digest, // 64 hexadecimal digits
    Name,         // a name without percent signs (a special folder, a service, an event)
};

enum class ParameterUse : unsigned char
{
    Optional,
    Required,
    Numbered,    // the name followed by 1, 2, 3, ...
    WrittenBack, // written by the command into its line; a script does not give it
};

struct ParameterDeclaration
{
    const wchar_t* name;
    ParameterKind kind;
    ParameterUse use = ParameterUse::Optional;
    const wchar_t* defaultValue = nullptr; // shown in the reference; null: empty or none
};

using ParameterList = std::span<const ParameterDeclaration>;
