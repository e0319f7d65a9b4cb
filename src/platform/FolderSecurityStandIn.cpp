/*
 * Keeps a security descriptor as SDDL text in a file named by the folder-security seam variable.
 * Reads convert that text into a LocalAlloc descriptor. Writes rebuild an absolute descriptor from
 * the file's previous owner and the new DACL, mark it protected, convert it back to text and
 * overwrite the file. Each call reads the variable anew and returns nothing when it is unset, so
 * the caller falls back to the real call.
 */
#include "platform/FolderSecurityStandIn.h"

#include "platform/Seams.h"

#include <sddl.h>

#include <string>
#include <vector>

namespace
{
std::optional<std::wstring> ReadText(const std::wstring& file)
{
    const UniqueFileHandle handle(
        ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!handle)
        return std::nullopt;
    // The buffer is sized from the file's low 32 bits of length.
    std::vector<char> bytes(::GetFileSize(handle.Get(), nullptr));
    DWORD read = 0;
    if (!bytes.empty() &&
        !::ReadFile(handle.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        return std::nullopt;
    // Each byte widens to one wide character, and only the bytes actually read are kept.
    return std::wstring(bytes.begin(), bytes.begin() + read); // SDDL is ASCII
}

DWORD WriteText(const std::wstring& file, const std::wstring& text)
{
    const UniqueFileHandle handle(
        ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!handle)
        return ::GetLastError();
    // Each wide character is narrowed to a single byte, mirroring the widening in ReadText.
    const std::string bytes(text.begin(), text.end());
    DWORD written = 0;
    if (!::WriteFile(handle.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        return ::GetLastError();
    return ERROR_SUCCESS;
}

DWORD ReadDescriptor(const std::wstring& file, UniqueLocalMemory& descriptor)
{
    const std::optional<std::wstring> text = ReadText(file);
    // The last error is the one left by the failed open or read inside ReadText.
    if (!text)
        return ::GetLastError();
    PSECURITY_DESCRIPTOR converted = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(text->c_str(), SDDL_REVISION_1, &converted,
                                                                nullptr))
        return ::GetLastError();
    descriptor.Reset(converted);
    return ERROR_SUCCESS;
}
} // namespace

namespace seams
{

std::optional<DWORD> ReadStandInDescriptor(HANDLE, UniqueLocalMemory& descriptor)
{
    const std::optional<std::wstring> file = FolderSecurityFile();
    if (!file)
        return std::nullopt;
    return ReadDescriptor(*file, descriptor);
}

// The stand-in keeps its owner and gets the new DACL, protected.
std::optional<DWORD> WriteStandInDacl(HANDLE, ACL* dacl)
{
    const std::optional<std::wstring> file = FolderSecurityFile();
    if (!file)
        return std::nullopt;
    UniqueLocalMemory previous;
    PSID owner = nullptr;
    BOOL ownerDefaulted = FALSE;
    // The owner points into `previous`, which stays alive to the end of the function. If the
    // previous file cannot be read or parsed, the owner stays null and is left out.
    if (ReadDescriptor(*file, previous) == ERROR_SUCCESS)
        ::GetSecurityDescriptorOwner(previous.Get(), &owner, &ownerDefaulted);

    // An absolute descriptor that only points at `owner` and `dacl`; it owns neither.
    SECURITY_DESCRIPTOR written{};
    ::InitializeSecurityDescriptor(&written, SECURITY_DESCRIPTOR_REVISION);
    ::SetSecurityDescriptorOwner(&written, owner, FALSE);
    ::SetSecurityDescriptorDacl(&written, TRUE, dacl, FALSE);
    ::SetSecurityDescriptorControl(&written, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    wchar_t* text = nullptr;
    // Example: with an owner, both the owner and DACL parts go into the text; without one, only
    // the DACL does.
    const SECURITY_INFORMATION parts = DACL_SECURITY_INFORMATION | (owner ? OWNER_SECURITY_INFORMATION : 0);
    if (!::ConvertSecurityDescriptorToStringSecurityDescriptorW(&written, SDDL_REVISION_1, parts, &text,
                                                                nullptr))
        return ::GetLastError();
    // The SDDL text was allocated with LocalAlloc by the conversion call and is freed when this
    // scope ends, after WriteText has copied it.
    const UniqueLocalMemory textMemory(text);
    return WriteText(*file, text);
}

} // namespace seams
