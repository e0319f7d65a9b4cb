#pragma once
// What the reference says about each command beyond its parameters: what it does, what it writes back
// into its line, and an example line. These texts live with the checker, never in the program.

#include <string_view>

struct CommandNote
{
    const wchar_t* keyword;
    const wchar_t* summary;
    const wchar_t* writesBack;
    const wchar_t* example;
};

// The note of a command, or null.
const CommandNote* FindCommandNote(std::wstring_view keyword);
