// The shipped program's seams: none. Every function gives no value, or hands the real result back,
// and reads nothing: no environment variable, no file, no registry value. Linked into PavexSetup.exe
// only (src/CMakeLists.txt); the test build of the program links TestSeams.cpp instead.
#include "platform/Seams.h"

namespace seams
{

std::optional<BOOL> Reboot(UINT, DWORD)
{
    return std::nullopt;
}

std::optional<BOOL> ElevatedStart(SHELLEXECUTEINFOW&)
{
    return std::nullopt;
}

HRESULT MsiSignatureResult(HRESULT realResult)
{
    return realResult;
}

UINT MsiInstallResult(UINT realResult)
{
    return realResult;
}

std::optional<DWORD> ReadStandInDescriptor(HANDLE, UniqueLocalMemory&)
{
    return std::nullopt;
}

std::optional<DWORD> WriteStandInDacl(HANDLE, ACL*)
{
    return std::nullopt;
}

} // namespace seams
