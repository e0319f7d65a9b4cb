/*
 * Reads a module's file version straight from its version resource by scanning for the fixed-info
 * block's signature, leaving every field zero when the resource is absent or cannot be locked.
 */
#include "app/ModuleVersion.h"

#include <cstring>

FileVersion ModuleFileVersion(HMODULE module)
{
    FileVersion version;
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(VS_VERSION_INFO), MAKEINTRESOURCEW(16));
    if (!resource)
        return version;
    const HGLOBAL loaded = LoadResource(module, resource);
    const auto* bytes = static_cast<const BYTE*>(LockResource(loaded));
    const DWORD size = SizeofResource(module, resource);
    if (!bytes)
        return version;
    // VS_FIXEDFILEINFO follows the VS_VERSIONINFO header; find it by its signature.
    for (DWORD offset = 0; offset + sizeof(VS_FIXEDFILEINFO) <= size; offset += 4)
    {
        VS_FIXEDFILEINFO info;
        // memcpy copies each candidate block out, so no struct is read in place at an arbitrary
        // offset of the resource.
        std::memcpy(&info, bytes + offset, sizeof(info));
        if (info.dwSignature == VS_FFI_SIGNATURE)
        {
            // Each 32-bit half holds two 16-bit parts, high word first: 0x00020003 in the MS half
            // gives major 2 and minor 3.
            version.major = HIWORD(info.dwFileVersionMS);
            version.minor = LOWORD(info.dwFileVersionMS);
            version.patch = HIWORD(info.dwFileVersionLS);
            version.build = LOWORD(info.dwFileVersionLS);
            break;
        }
    }
    return version;
}
