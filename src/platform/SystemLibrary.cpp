/*
 * Both functions confine DLL loading to System32: one as the process-wide default and one for each
 * single load.
 */
#include "platform/SystemLibrary.h"

bool RestrictDllSearchToSystem32()
{
    return ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32) != FALSE;
}

UniqueModule LoadSystemLibrary(const wchar_t* name)
{
    return UniqueModule(::LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
}
