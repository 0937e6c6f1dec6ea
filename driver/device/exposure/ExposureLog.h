// ExposureLog.h - the exposure part's debug and error lines in the driver log.
#pragma once

#include "driver/core/Log.h"

template <typename... Args>
void ExposureDebug(const char* format, Args... args) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf(format, args...);
}

template <typename... Args>
void ExposureError(const char* format, Args... args) {
    if (LogOn(LOGMASK_ERROR)) LogPrintf(format, args...);
}
