#pragma once
// One-line descriptions of errors caught at the top of a run or of a command, for the log.

#include <windows.h>

#include <comdef.h>

#include <string>

std::wstring DescribeComError(const _com_error& error, const char* sourceFile, int sourceLine);
std::wstring DescribeException(const char* what, const char* sourceFile, int sourceLine);
