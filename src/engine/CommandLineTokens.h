#pragma once
// The program's own command line split into tokens, the one way every reader of it splits it.

#include <string>
#include <vector>

// Tokens are separated by spaces (tabs do not separate); a token that starts with a double quote runs to
// the next double quote (or the end) and may hold spaces; the quotes are removed and there is no escape.
// Spaces around tokens produce no empty token, but "" is an empty token.
std::vector<std::wstring> SplitCommandLine(const wchar_t* commandLine);

// A token that starts with '-' or '/' names a switch (the rest of the token).
bool IsSwitchToken(const std::wstring& token);
