/*
 * Holds the process-wide enabled-severities value, zero until something sets it.
 */
#include "logging/Log.h"

std::uint32_t EnabledSeverities = 0;
