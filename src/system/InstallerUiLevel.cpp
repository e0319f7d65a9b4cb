/*
 * Turns a ui-level word into a Windows Installer UI level and hands it to Windows Installer. The
 * background switch outranks the quiet switch, and both outrank the word.
 */
#include "system/InstallerUiLevel.h"

#include "logging/Log.h"
#include "system/MsiLibrary.h"

namespace
{
struct LevelWord
{
    const wchar_t* word;
    INSTALLUILEVEL level;
};

// The word must match exactly and case-sensitively, so "Full" or "full " falls back to the
// default.
constexpr LevelWord levelWords[] = {
    {L"default", INSTALLUILEVEL_DEFAULT},
    {L"none", INSTALLUILEVEL_NONE},
    {L"basic", INSTALLUILEVEL_BASIC},
    {L"reduced", INSTALLUILEVEL_REDUCED},
    {L"full", INSTALLUILEVEL_FULL},
    {L"enddialog", INSTALLUILEVEL_ENDDIALOG},
    {L"progressonly", INSTALLUILEVEL_PROGRESSONLY},
    {L"hidecancel", INSTALLUILEVEL_HIDECANCEL},
    {L"sourceresonly", INSTALLUILEVEL_SOURCERESONLY},
};
} // namespace

INSTALLUILEVEL InstallerUILevelFromWord(const std::wstring& word, INSTALLUILEVEL defaultLevel)
{
    for (const LevelWord& entry : levelWords)
    {
        if (word == entry.word)
            return entry.level;
    }
    return defaultLevel;
}

INSTALLUILEVEL ChooseInstallerUILevel(const std::wstring& word, INSTALLUILEVEL defaultLevel,
                                      const SetupEngine& engine)
{
    // Checked before quiet, so a run with both switches gets level none, not basic.
    if (engine.process.background)
    {
        LOG_INFO("SetInstallerUILevel",
                 L"Overriding Windows Installer UI level, setting to none (-background "
                 L"command line switch specified).");
        return INSTALLUILEVEL_NONE;
    }
    if (engine.process.quiet)
    {
        LOG_INFO("SetInstallerUILevel",
                 L"Overriding Windows Installer UI level, setting to basic (-quiet command "
                 L"line switch specified).");
        return INSTALLUILEVEL_BASIC;
    }
    return InstallerUILevelFromWord(word, defaultLevel);
}

INSTALLUILEVEL SetInstallerUILevel(const std::wstring& word, INSTALLUILEVEL defaultLevel,
                                   const SetupEngine& engine)
{
    const INSTALLUILEVEL level = ChooseInstallerUILevel(word, defaultLevel, engine);
    // The returned level is the one chosen, whatever Windows Installer does with it.
    Msi::SetInternalUI(level, nullptr);
    return level;
}
