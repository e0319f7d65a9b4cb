#pragma once
// Raising and describing errors that should not happen. Raising goes through IssueError, which logs
// the code, its system message and the source place, and then the helper throws a _com_error.

#include "reporting/ErrorDescription.h"
#include "reporting/SystemMessage.h"

#include <windows.h>

#include <comdef.h>

#include <string>

void IssueError(HRESULT code, const char* sourceFile, int sourceLine);

[[noreturn]] void ThrowError(HRESULT code, const char* sourceFile, int sourceLine);

void CheckHResult(HRESULT hr, const char* sourceFile, int sourceLine);
void CheckHResultWithErrorInfo(HRESULT hr, const char* sourceFile, int sourceLine);
void CheckBool(bool ok, const char* sourceFile, int sourceLine);
void CheckLastError(bool ok, const char* sourceFile, int sourceLine);

#define CHECK_HRESULT(hr) ::CheckHResult((hr), __FILE_NAME__, __LINE__)
#define CHECK_HRESULT_WITH_ERROR_INFO(hr) ::CheckHResultWithErrorInfo((hr), __FILE_NAME__, __LINE__)
#define CHECK_BOOL(ok) ::CheckBool((ok), __FILE_NAME__, __LINE__)
#define CHECK_LAST_ERROR(ok) ::CheckLastError((ok), __FILE_NAME__, __LINE__)
