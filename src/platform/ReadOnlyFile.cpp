#include "platform/ReadOnlyFile.h"

UniqueFileHandle OpenReadOnlyShared(const std::wstring& path)
{
    // No FILE_SHARE_WRITE and no FILE_SHARE_DELETE: writes, renames and deletes are refused.
    return UniqueFileHandle(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
}
