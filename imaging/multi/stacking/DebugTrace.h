// DebugTrace.h - the program's formatted debug trace lines, marked "#:", written to its log.
#pragma once

// Writes "#:" and the formatted text, cut at 1021 characters, to the program's log (standard error).
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
