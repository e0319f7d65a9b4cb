// Placeholder log calls: entries go nowhere until the logging library writes them.
#include "logging/Log.h"

// Defines every LogMessage and LogFormat overload for each pairing of narrow or wide category with
// narrow or wide text, each with an empty body, so calls link and their arguments are discarded
// without any output.
void LogMessage(std::uint32_t, const wchar_t*, const char*, int, const wchar_t*) {}
void LogFormat(std::uint32_t, const wchar_t*, const char*, int, const wchar_t*, ...) {}
void LogMessage(std::uint32_t, const wchar_t*, const char*, int, const char*) {}
void LogFormat(std::uint32_t, const wchar_t*, const char*, int, const char*, ...) {}
void LogMessage(std::uint32_t, const char*, const char*, int, const wchar_t*) {}
void LogFormat(std::uint32_t, const char*, const char*, int, const wchar_t*, ...) {}
void LogMessage(std::uint32_t, const char*, const char*, int, const char*) {}
void LogFormat(std::uint32_t, const char*, const char*, int, const char*, ...) {}
