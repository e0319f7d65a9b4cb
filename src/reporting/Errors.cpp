// Raising errors that should not happen: every raise is logged by IssueError first.
#include "reporting/Errors.h"

#include "logging/Log.h"

void IssueError(HRESULT code, const char* sourceFile, int sourceLine)
{
    // With error logging off, the message lookup is skipped. The callers still throw.
    if (!IsLogEnabled(SeverityError))
        return;
    const std::wstring text = IssuedErrorText(code);
    if (sourceFile)
        LOG_ERROR("IssueError", L"Issuing exception 0x%08X: %s [%hs(%d)]", static_cast<unsigned>(code),
                  text.c_str(), sourceFile, sourceLine);
    else
        LOG_ERROR("IssueError", L"Issuing exception 0x%08X: %s", static_cast<unsigned>(code), text.c_str());
}

void ThrowError(HRESULT code, const char* sourceFile, int sourceLine)
{
    IssueError(code, sourceFile, sourceLine);
    // The thrown error carries only the code, with no IErrorInfo.
    throw _com_error(code);
}

void CheckHResult(HRESULT hr, const char* sourceFile, int sourceLine)
{
    if (FAILED(hr))
        ThrowError(hr, sourceFile, sourceLine);
}

void CheckHResultWithErrorInfo(HRESULT hr, const char* sourceFile, int sourceLine)
{
    if (!FAILED(hr))
        return;
    IErrorInfo* info = nullptr;
    if (::GetErrorInfo(0, &info) != S_OK)
        info = nullptr;
    // With false, the _com_error takes over the reference from GetErrorInfo instead of adding one.
    // It is built before IssueError runs.
    const _com_error error(hr, info, false); // owns the error information from here on
    IssueError(hr, sourceFile, sourceLine);
    throw error;
}

void CheckBool(bool ok, const char* sourceFile, int sourceLine)
{
    if (!ok)
        ThrowError(E_FAIL, sourceFile, sourceLine);
}

void CheckLastError(bool ok, const char* sourceFile, int sourceLine)
{
    if (!ok)
        ThrowError(HRESULT_FROM_WIN32(::GetLastError()), sourceFile, sourceLine);
}
