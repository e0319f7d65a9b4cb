#pragma once
// The fields of one script line with the columns they start at, split and decoded as the program's line
// parser does, so that a finding can point at the field it is about.

#include <string>
#include <vector>

struct LineField
{
    int column = 1;      // of the field's first character
    int valueColumn = 1; // of the value's first character
    bool named = false;  // "name=value"; otherwise the field is a command keyword
    std::wstring name;   // decoded
    std::wstring value;  // decoded
};

std::vector<LineField> SplitLineFields(const std::wstring& text);
