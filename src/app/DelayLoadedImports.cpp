// Part of the program only (not of pavex_core: the tests import their DLLs the ordinary way).
//
// ole32.dll and oleaut32.dll (with rpcrt4 and combase behind them) are the costliest DLLs to load, and a
// run needs them only once it uses COM. The program links their delay-import libraries
// (cmake/DelayImports.cmake): each imported function first calls this helper through its thunk, which
// loads the DLL from System32 alone and binds that one import. A DLL or function that cannot be had
// ends the process with the status a failed static import gives at start.
#include "platform/SystemLibrary.h"

#include <windows.h>

#include <delayimp.h>

#include <string>
#include <string_view>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace
{
template <typename T> T* AtRva(RVA rva)
{
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(&__ImageBase) + rva);
}

[[noreturn]] void FailImport(DWORD status)
{
    ::RaiseException(status, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    ::ExitProcess(status);
}

HMODULE LoadDelayedLibrary(const char* name)
{
    // DLL names in the import tables are ASCII.
    const std::string_view narrow(name);
    const std::wstring wide(narrow.begin(), narrow.end());
    return LoadSystemLibrary(wide.c_str()).Release();
}
} // namespace

extern "C" FARPROC WINAPI __delayLoadHelper2(PCImgDelayDescr descriptor, FARPROC* importSlot)
{
    HMODULE& module = *AtRva<HMODULE>(descriptor->rvaHmod);
    if (module == nullptr)
    {
        module = LoadDelayedLibrary(AtRva<const char>(descriptor->rvaDLLName));
        if (module == nullptr)
            FailImport(STATUS_DLL_NOT_FOUND);
    }
    // The name table runs parallel to the import address table.
    const FARPROC* const addresses = AtRva<FARPROC>(descriptor->rvaIAT);
    const IMAGE_THUNK_DATA& entry = AtRva<IMAGE_THUNK_DATA>(descriptor->rvaINT)[importSlot - addresses];
    const char* const procedure =
        IMAGE_SNAP_BY_ORDINAL(entry.u1.Ordinal)
            ? MAKEINTRESOURCEA(IMAGE_ORDINAL(entry.u1.Ordinal))
            : reinterpret_cast<const char*>(AtRva<IMAGE_IMPORT_BY_NAME>(entry.u1.AddressOfData)->Name);
    const FARPROC address = ::GetProcAddress(module, procedure);
    if (address == nullptr)
        FailImport(STATUS_ENTRYPOINT_NOT_FOUND);
    *importSlot = address;
    return address;
}
