#pragma once
// The message IDs of the message tables (resources/messages/*.mc), shared with the scripts, and the
// styles of the program's message boxes.

#include <windows.h>

enum MessageId : DWORD
{
    MessageSetupTitle = 215,          // caption of the language and progress dialogs and start-up boxes
    MessageRestartQuestion = 217,     // "Setup is complete. ... Restart now?"
    MessageDownloadWait = 218,        // progress dialog, first line
    MessageDownloadingFile = 219,     // progress dialog, file line (%FILENAME%)
    MessageDownloadSize = 220,        // progress dialog, size line (%BYTES-TRANSFERRED%, %BYTES-TOTAL%)
    MessageCancelTitle = 221,         // caption of the cancel question
    MessageCancelQuestion = 222,      // "Do you want to cancel Setup?"
    MessageDownloadFailedTitle = 223, // caption of the download failure box
    MessageDownloadFailed = 224,      // "Setup was unable to download a required file."
    MessageWindowsOutdated = 225,     // the Windows version check failed
    MessageInsufficientRights = 226,  // no Documents folder: the user lacks rights
    MessageUpToDate = 227,            // texts 227 to 241 are named by scripts only
    MessageCorruptedInstaller = 235,  // an installer's hash mismatch (%NAME%)
    MessageInstallInProgress = 242,   // another installation is in progress (1618)
    MessageInstallForbidden = 243,    // forbidden by system policy (1625)
    MessageWebScriptName = 244,       // display name of the web script download
    MessageAlreadyRunning = 245,      // a second copy of the program runs
    MessageSelectLanguage = 246,      // language dialog label
    MessageOkButton = 247,            // language dialog OK button
    MessageCancelButton = 248,        // Cancel buttons of the language and progress dialogs
    MessageLanguageEnglish = 301,     // language dialog entries, 301 to 308
    MessageLanguageSpanish = 302,
    MessageLanguageGerman = 303,
    MessageLanguageFrench = 304,
    MessageLanguagePortugueseBrazil = 305,
    MessageLanguageKorean = 306,
    MessageLanguageChineseSimplified = 307,
    MessageLanguageChineseTraditional = 308,
    MessageDllRedirectionRefused = 320, // a ".local" folder or file beside the program: setup refuses to run
};

// Message box styles. The program's own icon (MB_USERICON) unless an icon word replaces it.
inline constexpr UINT BoxStyleDefault = MB_USERICON;
inline constexpr UINT BoxStyleForeground = MB_USERICON | MB_SETFOREGROUND;
inline constexpr UINT BoxStyleYesNoForeground = MB_USERICON | MB_SETFOREGROUND | MB_YESNO;
// A question: Yes and No, the question icon, No as the default button.
inline constexpr UINT BoxStyleYesNoQuestion = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;

// The download cancel question: Yes and No with the program's icon.
inline constexpr UINT BoxStyleYesNo = MB_USERICON | MB_YESNO;
