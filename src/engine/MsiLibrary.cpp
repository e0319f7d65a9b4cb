#include "engine/MsiLibrary.h"

#include "reporting/Errors.h"

namespace
{
UniqueModule LoadMsi()
{
    UniqueModule module = LoadSystemLibrary(L"msi.dll");
    CHECK_LAST_ERROR(static_cast<bool>(module));
    return module;
}
} // namespace

HMODULE MsiModule()
{
    // A failed load raises out of the initialiser, so the next call tries again.
    static const UniqueModule module = LoadMsi();
    return module.Get();
}

FARPROC MsiProcedureAddress(const char* name)
{
    const FARPROC address = ::GetProcAddress(MsiModule(), name);
    CHECK_LAST_ERROR(address != nullptr);
    return address;
}

namespace Msi
{
INSTALLUILEVEL SetInternalUI(INSTALLUILEVEL level, HWND* window)
{
    static const auto function = MsiProcedure<decltype(&::MsiSetInternalUI)>("MsiSetInternalUI");
    return function(level, window);
}
} // namespace Msi
