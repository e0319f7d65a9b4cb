// Placeholder raising helpers; the full issuing and description of errors replaces this file.
#include "reporting/Errors.h"

void IssueError(HRESULT, const char*, int) {}

void ThrowError(HRESULT code, const char* sourceFile, int sourceLine)
{
    IssueError(code, sourceFile, sourceLine);
    throw _com_error(code);
}

void CheckHResult(HRESULT hr, const char* sourceFile, int sourceLine)
{
    if (FAILED(hr))
        ThrowError(hr, sourceFile, sourceLine);
}

void CheckHResultWithErrorInfo(HRESULT hr, const char* sourceFile, int sourceLine)
{
    CheckHResult(hr, sourceFile, sourceLine);
}

void CheckBool(bool ok, const char* sourceFile, int sourceLine)
{
    if (!ok)
        ThrowError(E_FAIL, sourceFile, sourceLine);
}

void CheckLastError(bool ok, const char* sourceFile, int sourceLine)
{
    if (!ok)
        ThrowError(HRESULT_FROM_WIN32(GetLastError()), sourceFile, sourceLine);
}

std::wstring DescribeComError(const _com_error&, const char*, int) { return {}; }
std::wstring DescribeException(const char*, const char*, int) { return {}; }
std::wstring FormatSystemMessage(DWORD, HMODULE, DWORD) { return {}; }
