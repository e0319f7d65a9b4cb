#pragma once
// Raising and describing errors that should not happen. Raising goes through IssueError, which logs
// the code, its system message and the source place, and then the helper throws a _com_error.

#include <windows.h>

#include <comdef.h>

#include <string>

void IssueError(HRESULT code, const char* sourceFile, int sourceLine);

[[noreturn]] void ThrowError(HRESULT code, const char* sourceFile, int sourceLine);

void CheckHResult(HRESULT hr, const char* sourceFile, int sourceLine);
void CheckHResultWithErrorInfo(HRESULT hr, const char* sourceFile, int sourceLine);
void CheckBool(bool ok, const char* sourceFile, int sourceLine);
void CheckLastError(bool ok, const char* sourceFile, int sourceLine);

std::wstring DescribeComError(const _com_error& error, const char* sourceFile, int sourceLine);
std::wstring DescribeException(const char* what, const char* sourceFile, int sourceLine);

// The message text of a Windows error code, trailing line break kept; empty when there is none.
// Insert sequences such as %1 stay in the text: no arguments are ever read for them.
std::wstring FormatSystemMessage(DWORD code, HMODULE module, DWORD languageId);

// The text IssueError logs for a code: the system message without its final line break, or
// "Unknown error 0x" and the code in eight hex digits.
std::wstring IssuedErrorText(HRESULT code);
// The system message of an error object's HRESULT (its ErrorMessage), read without insert arguments.
std::wstring ComErrorMessage(HRESULT code);
// The HRESULT of a Windows error code: 0 or below as it is, else 0x80070000 with the low 16 bits.
HRESULT HResultFromWin32Error(DWORD error);

#define CHECK_HRESULT(hr) ::CheckHResult((hr), __FILE_NAME__, __LINE__)
#define CHECK_HRESULT_WITH_ERROR_INFO(hr) ::CheckHResultWithErrorInfo((hr), __FILE_NAME__, __LINE__)
#define CHECK_BOOL(ok) ::CheckBool((ok), __FILE_NAME__, __LINE__)
#define CHECK_LAST_ERROR(ok) ::CheckLastError((ok), __FILE_NAME__, __LINE__)
