#include "platform/PathNames.h"

std::wstring ModuleFilePath(HMODULE module)
{
    // The call truncates silently, so a buffer it fills to the brim may be too short.
    std::wstring path(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD length = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::wstring();
        if (length < path.size())
        {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring ProgramPath()
{
    return ModuleFilePath(nullptr);
}

std::wstring FullPathName(const std::wstring& path)
{
    DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    // The working folder may change between the two calls: ask again while the buffer is short.
    while (needed != 0)
    {
        std::wstring full(needed, L'\0');
        const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
        if (length == 0)
            return path;
        if (length < needed)
        {
            full.resize(length);
            return full;
        }
        needed = length;
    }
    return path;
}
