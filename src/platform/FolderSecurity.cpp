#include "platform/FolderSecurity.h"

#include "platform/Seams.h"

#include <aclapi.h>
#include <sddl.h>

#include <optional>
#include <vector>

namespace
{
std::optional<std::wstring> ReadText(const std::wstring& file)
{
    const UniqueFileHandle handle(
        ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!handle)
        return std::nullopt;
    std::vector<char> bytes(::GetFileSize(handle.Get(), nullptr));
    DWORD read = 0;
    if (!bytes.empty() &&
        !::ReadFile(handle.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        return std::nullopt;
    return std::wstring(bytes.begin(), bytes.begin() + read); // SDDL is ASCII
}

DWORD WriteText(const std::wstring& file, const std::wstring& text)
{
    const UniqueFileHandle handle(
        ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!handle)
        return ::GetLastError();
    const std::string bytes(text.begin(), text.end());
    DWORD written = 0;
    if (!::WriteFile(handle.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        return ::GetLastError();
    return ERROR_SUCCESS;
}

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
    UniqueLocalMemory previous;
    PSID owner = nullptr;
    BOOL ownerDefaulted = FALSE;
    if (ReadStandIn(file, previous) == ERROR_SUCCESS)
        ::GetSecurityDescriptorOwner(previous.Get(), &owner, &ownerDefaulted);

    SECURITY_DESCRIPTOR written{};
    ::InitializeSecurityDescriptor(&written, SECURITY_DESCRIPTOR_REVISION);
    ::SetSecurityDescriptorOwner(&written, owner, FALSE);
    ::SetSecurityDescriptorDacl(&written, TRUE, dacl, FALSE);
    ::SetSecurityDescriptorControl(&written, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    wchar_t* text = nullptr;
    const SECURITY_INFORMATION parts = DACL_SECURITY_INFORMATION | (owner ? OWNER_SECURITY_INFORMATION : 0);
    if (!::ConvertSecurityDescriptorToStringSecurityDescriptorW(&written, SDDL_REVISION_1, parts, &text,
                                                                nullptr))
        return ::GetLastError();
    const UniqueLocalMemory textMemory(text);
    return WriteText(file, text);
}
} // namespace

DWORD ReadSecurityDescriptor(const std::wstring& path, SECURITY_INFORMATION what,
                             UniqueLocalMemory& descriptor)
{
    if (const std::optional<std::wstring> standIn = seams::FolderSecurityFile())
        return ReadStandIn(*standIn, descriptor);
    PSECURITY_DESCRIPTOR read = nullptr;
    const DWORD error = ::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, what, nullptr, nullptr, nullptr,
                                                nullptr, &read);
    if (error == ERROR_SUCCESS)
        descriptor.Reset(read);
    return error;
}

DWORD WriteProtectedDacl(const std::wstring& path, ACL* dacl)
{
    if (const std::optional<std::wstring> standIn = seams::FolderSecurityFile())
        return WriteStandIn(*standIn, dacl);
    return ::SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_FILE_OBJECT,
                                   DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                   nullptr, dacl, nullptr);
}
