#include "logging/LoggingState.h"

#include "logging/Log.h"

namespace
{
// Entries logged from other static destructors after this one has run must find logging off.
struct LoggingStateHolder
{
    LoggingState state;
    ~LoggingStateHolder() { EnabledSeverities = 0; }
};
} // namespace

LoggingState& TheLoggingState()
{
    static LoggingStateHolder holder;
    return holder.state;
}
