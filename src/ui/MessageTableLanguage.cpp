#include "ui/MessageTable.h"

namespace
{
struct TableLanguage
{
    LANGID uiLanguage;
    WORD tableLanguage;
};

// Spelled out because the loader's own fallback would send 0x7C04 to the Simplified Chinese table.
constexpr TableLanguage TableLanguages[] = {
    {1033, 0x09},   {1034, 0x0A}, {1031, 0x07}, {1036, 0x0C},
    {1046, 0x0416}, {1042, 0x12}, {2052, 0x04}, {31748, 0x0404},
};
} // namespace

WORD MessageTableLanguage(LANGID uiLanguage)
{
    for (const TableLanguage& entry : TableLanguages)
    {
        if (entry.uiLanguage == uiLanguage)
            return entry.tableLanguage;
    }
    // Not one of ours: let the loader try, the English fallback follows when it finds nothing.
    return uiLanguage;
}
