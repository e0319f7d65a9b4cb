#pragma once
// Reporting interface: every module writes log entries through these calls.
// Call sites test EnabledSeverities before building any argument; the LOG_* macros do that.

#include <cstdint>

enum Severity : std::uint32_t
{
    SeverityError = 1,
    SeverityWarning = 2,
    SeverityInfo = 4,
    SeverityDebug = 8,
};

// Mask of the severities that are written; 0 while logging is off. A plain word read without locking.
extern std::uint32_t EnabledSeverities;

inline bool IsLogEnabled(std::uint32_t severity)
{
    return (EnabledSeverities & severity) != 0;
}

// An entry of the category, its text formatted; nothing is formatted while the severity is off.
void LogFormat(std::uint32_t severity, const wchar_t* category, const char* sourceFile, int sourceLine,
               const wchar_t* format, ...);

// Formats use the Microsoft CRT conventions: %s is wide, %hs narrow, %I64u 64-bit.
#define PAVEX_LOG(severity, category, ...)                                                                   \
    do                                                                                                       \
    {                                                                                                        \
        if (::EnabledSeverities & (severity))                                                                \
            ::LogFormat((severity), (category), __FILE_NAME__, __LINE__, __VA_ARGS__);                       \
    } while (0)

#define LOG_ERROR(category, ...) PAVEX_LOG(::SeverityError, category, __VA_ARGS__)
#define LOG_WARNING(category, ...) PAVEX_LOG(::SeverityWarning, category, __VA_ARGS__)
#define LOG_INFO(category, ...) PAVEX_LOG(::SeverityInfo, category, __VA_ARGS__)
#define LOG_DEBUG(category, ...) PAVEX_LOG(::SeverityDebug, category, __VA_ARGS__)
