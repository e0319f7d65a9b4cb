// Loads msi.dll by name in a fresh process and tells by its exit code which one it got:
//   DllSearchProbe default      LoadLibraryW with the default search
//   DllSearchProbe restricted   the same after RestrictDllSearchToSystem32()
//   DllSearchProbe loader       LoadSystemLibrary()
// Exit codes: see DllSearchProbe.h.
#include "DllSearchProbe.h"

#include "platform/SystemLibrary.h"

#include <cstring>

namespace
{
int Classify(HMODULE module)
{
    if (module == nullptr)
        return ProbeNotLoaded;
    if (::GetProcAddress(module, "PlantedLibraryMarker") != nullptr)
        return ProbePlanted;
    return IsInSystemFolder(module) ? ProbeSystem : ProbeElsewhere;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return ProbeUsage;
    const char* mode = argv[1];
    if (std::strcmp(mode, "default") == 0)
        return Classify(::LoadLibraryW(L"msi.dll"));
    if (std::strcmp(mode, "restricted") == 0)
    {
        if (!RestrictDllSearchToSystem32())
            return ProbeUsage;
        return Classify(::LoadLibraryW(L"msi.dll"));
    }
    if (std::strcmp(mode, "loader") == 0)
    {
        const UniqueModule module = LoadSystemLibrary(L"msi.dll");
        return Classify(module.Get());
    }
    return ProbeUsage;
}
