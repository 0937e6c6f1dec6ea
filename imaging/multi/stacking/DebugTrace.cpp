// DebugTrace.cpp - formatting a debug trace line into a fixed buffer and writing it to the log.
#include "imaging/multi/stacking/DebugTrace.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kTraceBuffer = 1024;
constexpr char kTraceMark[] = "#:";

}  // namespace

void DebugTrace(const char* format, ...) {
    char line[kTraceBuffer];
    std::memcpy(line, kTraceMark, sizeof kTraceMark - 1);
    va_list arguments;
    va_start(arguments, format);
    // The text after the mark, zero-terminated within the buffer whatever its length.
    std::vsnprintf(line + sizeof kTraceMark - 1, sizeof line - (sizeof kTraceMark - 1), format, arguments);
    va_end(arguments);
    std::fputs(line, stderr);
}
