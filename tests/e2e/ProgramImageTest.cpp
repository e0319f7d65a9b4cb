// The program file itself: a 32-bit GUI executable that imports only DLLs Windows always loads from
// System32 (Known DLLs), so nothing planted beside it can be loaded at start.
#include "SetupHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <string>

namespace
{

struct Image
{
    std::string bytes;

    template <typename T> T At(size_t offset) const
    {
        T value{};
        if (offset + sizeof(T) <= bytes.size())
            std::memcpy(&value, bytes.data() + offset, sizeof(T));
        return value;
    }

    size_t OffsetOfRva(const IMAGE_NT_HEADERS32& nt, size_t ntOffset, DWORD rva) const
    {
        const size_t sections =
            ntOffset + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) + nt.FileHeader.SizeOfOptionalHeader;
        for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i)
        {
            const auto section = At<IMAGE_SECTION_HEADER>(sections + i * sizeof(IMAGE_SECTION_HEADER));
            if (rva >= section.VirtualAddress && rva < section.VirtualAddress + section.Misc.VirtualSize)
                return rva - section.VirtualAddress + section.PointerToRawData;
        }
        return 0;
    }
};

// The image's headers, checked to be those of a PE file.
struct Headers
{
    size_t ntOffset = 0;
    IMAGE_NT_HEADERS32 nt{};
};

std::optional<Headers> HeadersOf(const Image& image)
{
    const auto dos = image.At<IMAGE_DOS_HEADER>(0);
    if (dos.e_magic != IMAGE_DOS_SIGNATURE)
        return std::nullopt;
    const Headers headers{static_cast<size_t>(dos.e_lfanew),
                          image.At<IMAGE_NT_HEADERS32>(static_cast<size_t>(dos.e_lfanew))};
    if (headers.nt.Signature != IMAGE_NT_SIGNATURE)
        return std::nullopt;
    return headers;
}

// The DLLs the loader maps before the program starts (its import directory), in lower case.
std::set<std::string> ImportedDlls(const Image& image, const Headers& headers)
{
    const IMAGE_DATA_DIRECTORY directory =
        headers.nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    std::set<std::string> imported;
    size_t offset = image.OffsetOfRva(headers.nt, headers.ntOffset, directory.VirtualAddress);
    if (offset == 0)
        return imported;
    for (;; offset += sizeof(IMAGE_IMPORT_DESCRIPTOR))
    {
        const auto descriptor = image.At<IMAGE_IMPORT_DESCRIPTOR>(offset);
        if (descriptor.Name == 0)
            break;
        std::string name(image.bytes.c_str() +
                         image.OffsetOfRva(headers.nt, headers.ntOffset, descriptor.Name));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return static_cast<char>(std::tolower(c)); });
        imported.insert(name);
    }
    return imported;
}

TEST(ProgramImage, IsA32BitGuiProgramWithAslrAndDepThatImportsOnlyKnownDlls)
{
    const auto bytes = e2e::ReadFileBytes(e2e::SetupExePath());
    ASSERT_TRUE(bytes.has_value());
    const Image image{*bytes};
    const std::optional<Headers> headers = HeadersOf(image);
    ASSERT_TRUE(headers.has_value());
    const IMAGE_NT_HEADERS32& nt = headers->nt;
    EXPECT_EQ(nt.FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_EQ(nt.OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
    EXPECT_EQ(nt.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
    EXPECT_TRUE(nt.OptionalHeader.DllCharacteristics & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE);
    EXPECT_TRUE(nt.OptionalHeader.DllCharacteristics & IMAGE_DLLCHARACTERISTICS_NX_COMPAT);

    const std::set<std::string> knownDlls = {"advapi32.dll", "comdlg32.dll", "gdi32.dll",    "kernel32.dll",
                                             "msvcrt.dll",   "ole32.dll",    "oleaut32.dll", "psapi.dll",
                                             "rpcrt4.dll",   "shell32.dll",  "shlwapi.dll",  "user32.dll"};
    const std::set<std::string> imported = ImportedDlls(image, *headers);
    EXPECT_TRUE(imported.count("kernel32.dll"));
    for (const std::string& name : imported)
        EXPECT_TRUE(knownDlls.count(name)) << name << " is not a Known DLL and must be loaded at run time";
}

// COM (ole32, oleaut32 and the RPC runtime behind them) is the costliest load of a start-up, and a run
// needs it only at its first COM call: both programs load it then, so neither imports it.
TEST(ProgramImage, LeavesTheComLibrariesToTheirFirstUse)
{
    for (const e2e::Program program : {e2e::Program::Shipped, e2e::Program::WithSeams})
    {
        const auto bytes = e2e::ReadFileBytes(e2e::SetupExePath(program));
        ASSERT_TRUE(bytes.has_value()) << e2e::Narrow(e2e::SetupExePath(program));
        const Image image{*bytes};
        const std::optional<Headers> headers = HeadersOf(image);
        ASSERT_TRUE(headers.has_value());
        const std::set<std::string> imported = ImportedDlls(image, *headers);
        EXPECT_TRUE(imported.count("kernel32.dll")) << e2e::Narrow(e2e::SetupExePath(program));
        EXPECT_FALSE(imported.count("ole32.dll")) << e2e::Narrow(e2e::SetupExePath(program));
        EXPECT_FALSE(imported.count("oleaut32.dll")) << e2e::Narrow(e2e::SetupExePath(program));
    }
}

} // namespace
