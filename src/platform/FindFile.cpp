/*
 * Finds the first name a pattern matches, closing the search handle on return.
 */
#include "platform/FindFile.h"

#include "platform/UniqueHandle.h"

std::wstring FirstMatchingName(const std::wstring& pattern)
{
    WIN32_FIND_DATAW found{};
    const UniqueFindHandle find(FindFirstFileW(pattern.c_str(), &found));
    return find ? std::wstring(found.cFileName) : std::wstring();
}
