// Guarded forms of the Lua library functions that run unbounded work or call back into Lua from C.
#include "measure/settings/LuaGuards.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Puts a checking wrapper around selected Lua library functions. InstallLuaGuards replaces each
// function with a closure over GuardedLibraryCall that carries the original and its guard kind as
// upvalues. On a call, the kind decides whether the pattern cost, the C call depth or both are
// checked before the original runs; a failed check raises a Lua error instead. The string and
// table libraries must be open before installation.
enum GuardKind : int { kGuardFind = 0, kGuardPattern = 1, kGuardCallback = 2, kGuardPatternCallback = 3 };

// Lua's own test for a find that needs no pattern matching.
bool LuaPatternIsPlain(const char* pattern, size_t length) {
    // strchr also finds the terminating zero of its list, so a zero byte in the pattern needs the
    // extra test to count as plain.
    for (size_t i = 0; i < length; ++i)
        if (std::strchr("^$*+?.([%-", pattern[i]) && pattern[i] != '\0') return false;
    return true;
}

// Index just past the set that opens at start ('['), as Lua reads it: the first member may be ']'.
size_t LuaPatternSetEnd(const char* pattern, size_t length, size_t start) {
    // The body runs before the first test for ']', so in "[]a]" the first ']' is a member and the
    // result is 4. For an unclosed set the result can be length + 1, so callers must compare with
    // >=.
    size_t i = start + 1;
    if (i < length && pattern[i] == '^') ++i;
    do {
        if (i >= length) return length;
        i += pattern[i] == '%' ? 2 : 1;
    } while (i < length && pattern[i] != ']');
    return i + 1;
}

// Level 0 is the running function, so the count includes the guard wrapper itself.
int CountCFrames(lua_State* L) {
    int frames = 0;
    lua_Debug ar;
    for (int level = 0; lua_getstack(L, level, &ar) != 0; ++level) {
        if (lua_getinfo(L, "S", &ar) != 0 && ar.what && std::strcmp(ar.what, "C") == 0) ++frames;
    }
    return frames;
}

void CheckPatternWork(lua_State* L, GuardKind kind) {
    size_t subjectLength = 0, patternLength = 0;
    luaL_checklstring(L, 1, &subjectLength);
    const char* pattern = luaL_checklstring(L, 2, &patternLength);
    // A plain find does no pattern matching and needs no bound.
    if (kind == kGuardFind && (lua_toboolean(L, 4) || LuaPatternIsPlain(pattern, patternLength))) return;
    if (LuaPatternStepBound(pattern, patternLength, subjectLength) > kLuaMaxPatternSteps)
        luaL_error(L, "pattern too complex for a subject of %d characters", static_cast<int>(subjectLength));
}

int GuardedLibraryCall(lua_State* L) {
    const auto kind = static_cast<GuardKind>(lua_tointeger(L, lua_upvalueindex(2)));
    if (kind != kGuardCallback) CheckPatternWork(L, kind);
    if ((kind == kGuardCallback || kind == kGuardPatternCallback) && CountCFrames(L) > kLuaMaxCallbackFrames)
        luaL_error(L, "callbacks nested too deeply");
    // The original goes below the arguments, as lua_call expects. The call consumes both, so
    // whatever is left on the stack is the results.
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// The table index must be absolute or a pseudo-index, because the pushes here would shift a
// relative one. A field that is not a function is left alone.
void GuardField(lua_State* L, int table, const char* name, GuardKind kind) {
    lua_getfield(L, table, name);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_pushinteger(L, kind);
    lua_pushcclosure(L, GuardedLibraryCall, 2);
    lua_setfield(L, table, name);
}

}  // namespace

// Adds up base-2 logarithms so that long patterns cannot overflow a product. For 998 characters
// each factor is 1000: "a*b" gives 1000 starts times 1000, or 1e6, and passes, while "a*b*c" gives
// 1e9 and exceeds the limit of 2e8.
double LuaPatternStepBound(const char* pattern, size_t patternLength, size_t subjectLength) {
    const double perItem = std::log2(static_cast<double>(subjectLength) + 2.0);
    size_t i = 0;
    double bits = perItem;  // every start position
    if (patternLength > 0 && pattern[0] == '^') {
        // An anchored pattern is tried at one position only.
        bits = 0;
        i = 1;
    }
    while (i < patternLength) {
        const char c = pattern[i];
        if (c == '(' || c == ')' || (c == '$' && i + 1 == patternLength)) {
            ++i;
            continue;
        }
        if (c == '%' && i + 1 < patternLength) {
            const char next = pattern[i + 1];
            if (next == 'b' || (next >= '0' && next <= '9')) {
                bits += perItem;
                // "%bxy" takes four characters, a back reference such as "%1" two.
                i += next == 'b' ? 4 : 2;
                continue;
            }
            if (next == 'f') {
                // The set after "%f" is skipped whole; the frontier consumes no text and adds no
                // factor.
                i = i + 2 < patternLength ? LuaPatternSetEnd(pattern, patternLength, i + 2) : patternLength;
                continue;
            }
            i += 2;
        } else if (c == '[') {
            i = LuaPatternSetEnd(pattern, patternLength, i);
        } else {
            ++i;
        }
        if (i >= patternLength) break;
        const char quantifier = pattern[i];
        if (quantifier == '*' || quantifier == '+' || quantifier == '-') {
            bits += perItem;
            ++i;
        } else if (quantifier == '?') {
            bits += 1;
            ++i;
        }
    }
    // The cap keeps exp2 finite, as a double overflows at 1024 bits.
    return std::exp2(std::min(bits, 1000.0));
}

void InstallLuaGuards(lua_State* L) {
    lua_getfield(L, LUA_GLOBALSINDEX, "string");
    const int strings = lua_gettop(L);
    GuardField(L, strings, "find", kGuardFind);
    GuardField(L, strings, "match", kGuardPattern);
    GuardField(L, strings, "gmatch", kGuardPattern);
    GuardField(L, strings, "gsub", kGuardPatternCallback);
    GuardField(L, strings, "format", kGuardCallback);
    lua_getfield(L, LUA_GLOBALSINDEX, "table");
    GuardField(L, lua_gettop(L), "sort", kGuardCallback);
    GuardField(L, LUA_GLOBALSINDEX, "tostring", kGuardCallback);
    lua_pop(L, 2);
}
