#pragma once
// Reporting interface: every module writes log entries through these calls.
// Call sites test EnabledSeverities before building any argument; the LOG_* macros do that.

#include "logging/UtfLiteral.h"

#include <cstddef>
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

// An entry of the category, its text formatted; nothing is formatted while the severity is off. The
// category, the name of the operation, is UTF-8: the names are ASCII and take half the room narrow.
void LogFormat(std::uint32_t severity, const char* category, const char* sourceFile, int sourceLine,
               const wchar_t* format, ...);

// A wide format kept in the program as UTF-8 (see Utf8Literal): formatted with the meaning of the wide
// format it was written as, so %s is a wide string and %hs a narrow one.
struct Utf8WideFormat
{
    const char* text;
};

// The same entry with the wide format stored as UTF-8.
void LogFormat(std::uint32_t severity, const char* category, const char* sourceFile, int sourceLine,
               Utf8WideFormat format, ...);

// The format argument of the LOG_* macros: a wide literal becomes its UTF-8 bytes. A format that is not
// a literal (or a constexpr array) does not compile here: such a call uses PAVEX_LOG_FORMAT.
template <WideLiteral Format> constexpr Utf8WideFormat LogFormatLiteral()
{
    return Utf8WideFormat{Utf8Literal<Format>.data()};
}

// Formats use the Microsoft CRT conventions: in a wide format %s is wide, %hs narrow, %I64u 64-bit.
#define PAVEX_LOG(severity, category, format, ...)                                                           \
    do                                                                                                       \
    {                                                                                                        \
        if (::EnabledSeverities & (severity))                                                                \
            ::LogFormat((severity), (category), __FILE_NAME__, __LINE__,                                     \
                        ::LogFormatLiteral<format>() __VA_OPT__(, ) __VA_ARGS__);                            \
    } while (0)

// The same with a format that is already a value (a Utf8WideFormat from LogFormatLiteral, chosen at run
// time).
#define PAVEX_LOG_FORMAT(severity, category, format, ...)                                                    \
    do                                                                                                       \
    {                                                                                                        \
        if (::EnabledSeverities & (severity))                                                                \
            ::LogFormat((severity), (category), __FILE_NAME__, __LINE__,                                     \
                        (format)__VA_OPT__(, ) __VA_ARGS__);                                                 \
    } while (0)

#define LOG_ERROR(category, ...) PAVEX_LOG(::SeverityError, category, __VA_ARGS__)
#define LOG_WARNING(category, ...) PAVEX_LOG(::SeverityWarning, category, __VA_ARGS__)
#define LOG_INFO(category, ...) PAVEX_LOG(::SeverityInfo, category, __VA_ARGS__)
#define LOG_DEBUG(category, ...) PAVEX_LOG(::SeverityDebug, category, __VA_ARGS__)
