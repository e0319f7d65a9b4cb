// The test build's seams (src/platform/Seams.h): each seam is a PAVEX_SEAM_* environment variable, read
// where the one call it replaces is made; without the variable the caller calls Windows as usual.
// Linked into the test build of the program (build/src/seams/PavexSetup.exe) and into the unit tests,
// never into the shipped PavexSetup.exe, which links NoSeams.cpp (src/CMakeLists.txt).
#include "platform/Seams.h"

#include <sddl.h>

#include <cstdio>
#include <cwchar>
#include <vector>

namespace seams
{
namespace
{

// The descriptor read and the DACL write both consult this one variable, so one SDDL file serves
// both sides of the folder's security.
constexpr wchar_t FolderSecurityVariable[] = L"PAVEX_SEAM_FOLDER_SECURITY";

// Returns the value only when it is set, non-empty and fits in MAX_PATH characters.
// GetEnvironmentVariableW returns 0 when the variable is unset or empty, and returns the needed
// size (above MAX_PATH) when the value is too long, so both cases count as absent.
std::optional<std::wstring> Variable(const wchar_t* name)
{
    wchar_t value[MAX_PATH + 1] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH)
        return std::nullopt;
    return std::wstring(value, length);
}

// Parses with base 0, so "0x5" is read as hex and "5" as decimal. Text that does not parse yields
// 0, which, like an explicit 0, leaves the seam off.
std::optional<unsigned long> NonZeroCode(const wchar_t* name)
{
    const std::optional<std::wstring> text = Variable(name);
    if (!text)
        return std::nullopt;
    const unsigned long code = wcstoul(text->c_str(), nullptr, 0);
    if (code == 0)
        return std::nullopt;
    return code;
}

// The folder descriptor's stand-in: a file of SDDL text (ASCII).
std::optional<std::wstring> ReadText(const std::wstring& file)
{
    const UniqueFileHandle handle(
        ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!handle)
        return std::nullopt;
    // The whole file is read in one call. A zero-length file skips ReadFile and gives an empty
    // text.
    std::vector<char> bytes(::GetFileSize(handle.Get(), nullptr));
    DWORD read = 0;
    if (!bytes.empty() &&
        !::ReadFile(handle.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        return std::nullopt;
    // Each byte widens to one wchar_t, which leaves ASCII SDDL unchanged. Only the bytes actually
    // read are used.
    return std::wstring(bytes.begin(), bytes.begin() + read);
}

DWORD WriteText(const std::wstring& file, const std::wstring& text)
{
    const UniqueFileHandle handle(
        ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!handle)
        return ::GetLastError();
    // Narrows each wchar_t to one byte, mirroring ReadText, so the file holds one byte per
    // character.
    const std::string bytes(text.begin(), text.end());
    DWORD written = 0;
    if (!::WriteFile(handle.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        return ::GetLastError();
    return ERROR_SUCCESS;
}

// Returns a Win32 error code. On success `descriptor` owns the LocalAlloc'ed descriptor converted
// from the file's SDDL.
DWORD ReadStandIn(const std::wstring& file, UniqueLocalMemory& descriptor)
{
    const std::optional<std::wstring> text = ReadText(file);
    if (!text)
        return ::GetLastError();
    PSECURITY_DESCRIPTOR converted = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(text->c_str(), SDDL_REVISION_1, &converted,
                                                                nullptr))
        return ::GetLastError();
    descriptor.Reset(converted);
    return ERROR_SUCCESS;
}

// The stand-in keeps its owner and gets the new DACL, protected.
DWORD WriteStandIn(const std::wstring& file, ACL* dacl)
{
    // `previous` must outlive the conversion below, because `owner` points into its memory.
    UniqueLocalMemory previous;
    PSID owner = nullptr;
    BOOL ownerDefaulted = FALSE;
    // When the file is missing or unreadable, owner stays null and only the DACL is written.
    if (ReadStandIn(file, previous) == ERROR_SUCCESS)
        ::GetSecurityDescriptorOwner(previous.Get(), &owner, &ownerDefaulted);

    SECURITY_DESCRIPTOR written{};
    ::InitializeSecurityDescriptor(&written, SECURITY_DESCRIPTOR_REVISION);
    ::SetSecurityDescriptorOwner(&written, owner, FALSE);
    ::SetSecurityDescriptorDacl(&written, TRUE, dacl, FALSE);
    ::SetSecurityDescriptorControl(&written, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    wchar_t* text = nullptr;
    // The owner part is requested only when one was found, so the SDDL never carries an empty
    // owner.
    const SECURITY_INFORMATION parts = DACL_SECURITY_INFORMATION | (owner ? OWNER_SECURITY_INFORMATION : 0);
    if (!::ConvertSecurityDescriptorToStringSecurityDescriptorW(&written, SDDL_REVISION_1, parts, &text,
                                                                nullptr))
        return ::GetLastError();
    // Frees the LocalAlloc'ed SDDL string on return, after WriteText has used it.
    const UniqueLocalMemory textMemory(text);
    return WriteText(file, text);
}

} // namespace

// Without PAVEX_SEAM_REBOOT_LOG the caller makes the real call. With it, a line such as
// "ExitWindowsEx 0x2 0x40000" is appended to the named file instead, which is created if needed,
// and the result tells whether that write succeeded.
std::optional<BOOL> Reboot(UINT flags, DWORD reason)
{
    const std::optional<std::wstring> record = Variable(L"PAVEX_SEAM_REBOOT_LOG");
    if (!record)
        return std::nullopt;
    const UniqueFileHandle file(CreateFileW(record->c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    char line[64];
    const int length = _snprintf(line, sizeof(line) - 1, "ExitWindowsEx 0x%X 0x%lX\r\n", flags, reason);
    DWORD written = 0;
    return file && WriteFile(file.Get(), line, static_cast<DWORD>(length), &written, nullptr);
}

std::optional<BOOL> ElevatedStart(SHELLEXECUTEINFOW& info)
{
    // Any non-empty value makes the call fail the way a cancelled elevation does:
    // SE_ERR_ACCESSDENIED in hInstApp and ERROR_CANCELLED as the last error.
    if (!Variable(L"PAVEX_SEAM_ELEVATION_CANCELLED"))
        return std::nullopt;
    info.hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(SE_ERR_ACCESSDENIED));
    SetLastError(ERROR_CANCELLED);
    return FALSE;
}

HRESULT MsiSignatureResult(HRESULT realResult)
{
    // Only a verified signature is turned into a failure, never the other way round.
    const std::optional<unsigned long> seamed = NonZeroCode(L"PAVEX_SEAM_MSI_SIGNATURE");
    return seamed && realResult == S_OK ? static_cast<HRESULT>(*seamed) : realResult;
}

UINT MsiInstallResult(UINT realResult)
{
    // Like the signature seam, this replaces only a success. For example, PAVEX_SEAM_MSI_INSTALL=5
    // turns ERROR_SUCCESS into 5, while a real failure code passes through unchanged.
    const std::optional<unsigned long> seamed = NonZeroCode(L"PAVEX_SEAM_MSI_INSTALL");
    return seamed && realResult == ERROR_SUCCESS ? static_cast<UINT>(*seamed) : realResult;
}

// The handle is ignored. When the variable is set, the descriptor comes from the SDDL file it
// names and the caller skips its real query.
std::optional<DWORD> ReadStandInDescriptor(HANDLE, UniqueLocalMemory& descriptor)
{
    const std::optional<std::wstring> standIn = Variable(FolderSecurityVariable);
    if (!standIn)
        return std::nullopt;
    return ReadStandIn(*standIn, descriptor);
}

// Likewise, the new DACL goes to the SDDL file and not to the object behind the handle.
std::optional<DWORD> WriteStandInDacl(HANDLE, ACL* dacl)
{
    const std::optional<std::wstring> standIn = Variable(FolderSecurityVariable);
    if (!standIn)
        return std::nullopt;
    return WriteStandIn(*standIn, dacl);
}

} // namespace seams
