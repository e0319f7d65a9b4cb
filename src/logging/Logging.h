#pragma once
// The logging library: configuration from HKCU\Software\Pavex4\Logging, the log file and its mutex.

#include <windows.h>

#include <string>

bool InitializeLogging(HMODULE module, bool enableByDefault, bool useTempFolderByDefault,
                       const wchar_t* logSubfolder);
void ShutdownLogging();

const std::wstring& LogFilePath();
const std::wstring& LogFileName();
