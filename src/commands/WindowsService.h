#pragma once
// Making a Windows service startable: a disabled service is set to start on demand; it is not started.

#include <string>

// True when the service's configuration could be read (and changed where it was disabled).
bool StartWindowsService(const std::wstring& name);
