// Bounds on what a measurement script can make the Lua library do in C, where the instruction hook
// never fires: pattern matching work and the nesting of callbacks from C functions.
#pragma once

#include <cstddef>

struct lua_State;

// Most C function frames a script may have on its stack when it calls a function that calls back into
// Lua (string.gsub, table.sort, tostring, string.format); deeper nesting raises an error before the C
// stack can overflow.
constexpr int kLuaMaxCallbackFrames = 60;

// Worst-case matching steps a pattern function may need on its subject; a pattern whose bound is higher
// is refused with an error instead of running for minutes in C.
constexpr double kLuaMaxPatternSteps = 2e8;

// Replaces string.find, match, gmatch and gsub, table.sort, tostring and string.format with guarded
// forms that enforce the two bounds above and then call the original function.
void InstallLuaGuards(lua_State* L);

// The worst-case step bound of matching the pattern against a subject of the given length: start
// positions times the subject length per variable-length item, doubled per optional item.
double LuaPatternStepBound(const char* pattern, size_t patternLength, size_t subjectLength);
