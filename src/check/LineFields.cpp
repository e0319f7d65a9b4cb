/*
 * Splits a line at each '|' into fields, and each field at its first '=' into name and value.
 * Decoding comes after splitting, so %7C and %3D never split. Columns are 1-based. The loop runs
 * while start is at most the length, so empty text gives one empty field and a trailing '|' an
 * empty last field.
 */
#include "check/LineFields.h"

#include "engine/PercentEncoding.h"

#include <string_view>

std::vector<LineField> SplitLineFields(const std::wstring& text)
{
    std::vector<LineField> fields;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find(L'|', start);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring_view field = std::wstring_view(text).substr(start, end - start);
        LineField parsed;
        parsed.column = static_cast<int>(start) + 1;
        const size_t equals = field.find(L'=');
        if (equals == std::wstring_view::npos)
        {
            parsed.value = PercentDecode(field);
            parsed.valueColumn = parsed.column;
        }
        else
        {
            parsed.named = true;
            parsed.name = PercentDecode(field.substr(0, equals));
            parsed.value = PercentDecode(field.substr(equals + 1));
            // Example: in copy|from=a the field from=a starts at column 6 with '=' at offset 4, so
            // its value starts at column 11.
            parsed.valueColumn = parsed.column + static_cast<int>(equals) + 1;
        }
        fields.push_back(std::move(parsed));
        start = end + 1;
    }
    return fields;
}
