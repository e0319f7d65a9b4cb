#pragma once
// A picture of a window as it is on the screen, saved as a 24-bit BMP file (tools/screenshots.sh makes
// PNG files of them).

#include <windows.h>

#include <string>

// Waits until the window has painted (a bounded pause), copies its rectangle from the screen and writes
// the file. False when any step fails.
bool CaptureWindow(HWND window, const std::wstring& path);
