// LuaMeasure.cpp - running measurement scripts in a bounded sandbox, and their result texts.
#include "measure/settings/LuaMeasure.h"

#include <lua.hpp>
// luajit.h has no C++ linkage block of its own.
extern "C" {
#include <luajit.h>
}

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "measure/settings/LuaGuards.h"
#include "measure/settings/SettingsLists.h"
#include "measure/settings/Utf8Text.h"

namespace {

// Runs a script's main over a list of measurement objects and turns the results into display text.
// RunLuaMeasure and LuaSyntaxError each put a Sandbox on the stack, build a Lua state around it
// and enter the state through ProtectedEntry. The allocator, the count hook and the panic handler
// all find that Sandbox again through the allocator's user data, so it must be declared before the
// state and outlive it: closing the state still frees through it. Inputs reach the protected
// functions as a light userdata pointing to a ScriptRun or SyntaxCheck, and results come back in
// the same struct.
constexpr size_t kMemoryCap = 64u << 20;
constexpr int kHookEvery = 1000;
// Checked in steps of kHookEvery: the 20,000th hook call reaches exactly 20,000,000 and passes,
// the 20,001st stops the script.
constexpr long kInstructionBudget = 20'000'000;
constexpr auto kWallClockLimit = std::chrono::seconds(1);

// One sandbox's bookkeeping: allocations against the cap, instructions against the budget, the
// wall-clock deadline and where a panic returns to.
struct Sandbox {
    size_t used = 0;
    long instructions = 0;
    // The clock starts when the Sandbox is built, so opening the libraries already uses part of
    // the second.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + kWallClockLimit;
    const char* stopped = nullptr;  // the stop message once the budget or the deadline is spent
    bool panicked = false;
    std::jmp_buf panicReturn;
};

// Lua's single entry for allocating, resizing and freeing. `used` is the sum of the live block
// sizes, and a null return for a nonzero size is what Lua turns into its out-of-memory error.
void* BudgetAlloc(void* ud, void* ptr, size_t oldSize, size_t newSize) {
    auto* sandbox = static_cast<Sandbox*>(ud);
    const size_t old = ptr ? oldSize : 0;
    if (newSize == 0) {
        free(ptr);
        sandbox->used -= old;
        return nullptr;
    }
    // Only growth is refused, because Lua relies on shrinking to succeed. With 67,108,000 bytes
    // used, growing a block from 100 to 1,000 would give 67,108,900, above the cap of 67,108,864.
    if (newSize > old && sandbox->used - old + newSize > kMemoryCap) return nullptr;
    void* grown = realloc(ptr, newSize);
    // A failed realloc leaves the old block in place, so the count must stay as it was.
    if (grown) sandbox->used = sandbox->used - old + newSize;
    return grown;
}

Sandbox* SandboxOf(lua_State* L) {
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    return static_cast<Sandbox*>(ud);
}

// Once the budget or the deadline is spent the hook fires on every instruction and raises each time,
// so a script's own pcall cannot catch the stop and go on.
void CountInstructions(lua_State* L, lua_Debug*) {
    Sandbox* sandbox = SandboxOf(L);
    sandbox->instructions += kHookEvery;
    // `stopped` is set once and kept, so each later raise carries the same message; the
    // instruction limit is tested first and wins if both are spent.
    if (!sandbox->stopped && sandbox->instructions > kInstructionBudget)
        sandbox->stopped = "script stopped: instruction limit reached";
    if (!sandbox->stopped && std::chrono::steady_clock::now() > sandbox->deadline)
        sandbox->stopped = "script stopped: time limit reached";
    if (!sandbox->stopped) return;
    lua_sethook(L, CountInstructions, LUA_MASKCOUNT, 1);
    luaL_error(L, "%s", sandbox->stopped);
}

// Every entry into a state is protected; this only runs if that fails, and returns to the entry point
// instead of ending the process.
int ReturnFromPanic(lua_State* L) {
    Sandbox* sandbox = SandboxOf(L);
    sandbox->panicked = true;
    std::longjmp(sandbox->panicReturn, 1);
}

// setjmp returns 0 on the direct call and 1 after ReturnFromPanic jumps back, which is reported as
// an ordinary nonzero status. The jump target is set anew for each entry and is valid only while
// this frame is running, so code that can raise belongs inside `body`.
int ProtectedEntry(Sandbox& sandbox, lua_State* L, lua_CFunction body, void* context) {
    if (setjmp(sandbox.panicReturn) != 0) return LUA_ERRRUN;
    return lua_cpcall(L, body, context);
}

// lua_call does not catch errors, so this may only run beneath ProtectedEntry.
void OpenLibrary(lua_State* L, const char* name, lua_CFunction open) {
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

int OpenSandboxLibraries(lua_State* L) {
    OpenLibrary(L, "", luaopen_base);
    OpenLibrary(L, LUA_TABLIBNAME, luaopen_table);
    OpenLibrary(L, LUA_STRLIBNAME, luaopen_string);
    OpenLibrary(L, LUA_MATHLIBNAME, luaopen_math);
    // The names are cleared after the openers have run, since those create them; LuaJIT's base
    // opener also registers coroutine.
    for (const char* name : {"load", "loadstring", "dofile", "loadfile", "require", "setfenv", "module",
                             "coroutine", "newproxy", "print"}) {
        lua_pushnil(L);
        lua_setfield(L, LUA_GLOBALSINDEX, name);
    }
    InstallLuaGuards(L);
    return 0;
}

struct StateCloser {
    void operator()(lua_State* L) const {
        // After a panic the jump has left the interpreter in the middle of an operation, so the
        // state must not be entered again, not even to close it.
        if (!SandboxOf(L)->panicked) lua_close(L);
    }
};

// A state with the sandbox's libraries; the interpreter runs every instruction so the hook sees it.
std::unique_ptr<lua_State, StateCloser> NewSandboxState(Sandbox& sandbox) {
    std::unique_ptr<lua_State, StateCloser> state(lua_newstate(BudgetAlloc, &sandbox));
    lua_State* L = state.get();
    if (!L) return state;
    lua_atpanic(L, ReturnFromPanic);
    luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
    if (ProtectedEntry(sandbox, L, OpenSandboxLibraries, nullptr) != 0) state.reset();
    // Armed only once the libraries are open, so the setup costs nothing from the instruction
    // budget.
    if (L && state) lua_sethook(L, CountInstructions, LUA_MASKCOUNT, kHookEvery);
    return state;
}

// Mode "t" refuses precompiled chunks, and the "=" makes messages begin with "script:" and the
// line number instead of quoting the source.
int LoadScriptText(lua_State* L, const std::string& script) {
    return luaL_loadbufferx(L, script.data(), script.size(), "=script", "t");
}

// The order of the tests matters: lua_isnumber also accepts text that reads as a number, so a
// script returning "12.5" yields the number 12.5. Nil, tables and functions give the empty value.
LuaValue ResultAt(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TBOOLEAN) return lua_toboolean(L, index) != 0;
    if (lua_isnumber(L, index)) return static_cast<double>(lua_tonumber(L, index));
    if (lua_isstring(L, index)) {
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return std::string(text, length);
    }
    return std::monostate{};
}

std::u16string TextOf(const std::string& bytes) {
    // Bytes that do not convert are still shown, one code unit per byte, rather than dropped.
    if (auto wide = Utf8ToWide(bytes)) return *wide;
    return std::u16string(bytes.begin(), bytes.end());
}

// Holds references to the arguments of RunLuaMeasure, so it must not outlive that call.
struct ScriptRun {
    const std::vector<const LuaObject*>& objects;
    const std::string& script;
    const LuaUnits& units;
    LuaValue result;
    bool objectWithoutTable = false;
};

// Looks up main, builds its two arguments and calls it; any error on the way is main's error.
int CallMain(lua_State* L) {
    auto* run = static_cast<ScriptRun*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    lua_getfield(L, LUA_GLOBALSINDEX, "main");
    lua_createtable(L, static_cast<int>(run->objects.size()), 0);
    for (size_t i = 0; i < run->objects.size(); ++i) {
        // One null object or one without a table gives up the whole run before main is called. The
        // flag tells RunScript to leave the result empty.
        if (!run->objects[i] || !run->objects[i]->PushLuaTable(L)) {
            run->objectWithoutTable = true;
            return 0;
        }
        // Lua lists start at 1, so object 0 lands at index 1; the call also pops the table that
        // PushLuaTable left on top.
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    lua_createtable(L, 0, 3);
    lua_pushstring(L, run->units.unitabbr.c_str());
    lua_setfield(L, -2, "unitabbr");
    lua_pushnumber(L, run->units.unitratio);
    lua_setfield(L, -2, "unitratio");
    lua_pushnumber(L, run->units.resolution);
    lua_setfield(L, -2, "resolution");
    lua_call(L, 2, 1);
    return 1;
}

int RunScript(lua_State* L) {
    auto* run = static_cast<ScriptRun*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    // Running the chunk is what defines main. An error in compiling it or in its top-level code
    // leaves the result empty, unlike an error inside CallMain, whose text becomes the result.
    if (LoadScriptText(L, run->script) != 0 || lua_pcall(L, 0, 0, 0) != 0) return 0;
    lua_settop(L, 0);
    lua_pushcfunction(L, CallMain);
    lua_pushlightuserdata(L, run);
    if (lua_pcall(L, 1, 1, 0) == 0) {
        if (!run->objectWithoutTable) run->result = ResultAt(L, -1);
    } else if (lua_type(L, -1) == LUA_TSTRING) {
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        // An empty message, like an error value that is not a string, leaves the result empty.
        if (length > 0) run->result = std::string(text, length);
    }
    return 0;
}

struct SyntaxCheck {
    const std::string& script;
    std::optional<std::string> message;
};

// The compiler's message is stored here, so a nonzero status from ProtectedEntry means something
// else failed, which LuaSyntaxError reports as lack of memory.
int CompileScript(lua_State* L) {
    auto* check = static_cast<SyntaxCheck*>(lua_touserdata(L, 1));
    if (LoadScriptText(L, check->script) == 0) return 0;
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    check->message = std::string(text ? text : "", text ? length : 0);
    return 0;
}

}  // namespace

LuaValue RunLuaMeasure(const std::vector<const LuaObject*>& objects, const std::string& script,
                       const LuaUnits& units) {
    Sandbox sandbox;
    auto state = NewSandboxState(sandbox);
    if (!state) return std::monostate{};
    ScriptRun run{objects, script, units, std::monostate{}};
    if (ProtectedEntry(sandbox, state.get(), RunScript, &run) != 0) return std::monostate{};
    return run.result;
}

std::optional<std::string> LuaSyntaxError(const std::string& script) {
    Sandbox sandbox;
    auto state = NewSandboxState(sandbox);
    if (!state) return std::string("not enough memory");
    SyntaxCheck check{script, std::nullopt};
    if (ProtectedEntry(sandbox, state.get(), CompileScript, &check) != 0)
        return std::string("not enough memory");
    return check.message;
}

std::u16string FormatLuaValueText(const LuaMeasureDef& def, const LuaValue& value, int decimals,
                                  int angleUnit) {
    if (const auto* text = std::get_if<std::string>(&value)) return TextOf(*text);
    if (const auto* flag = std::get_if<bool>(&value)) return LocalisedText(*flag ? "ids_true" : "ids_false");
    const auto* number = std::get_if<double>(&value);
    if (!number) return LocalisedText("ids_typemis");
    double shown = *number;
    // Scripts return angles in radians: 3.14159 shows as about 180 in unit 1 and about 1 in unit
    // 2; other units leave the value alone.
    if (def.valueType == LUA_ANGLE && angleUnit == 1) shown *= 57.29577951308232;
    if (def.valueType == LUA_ANGLE && angleUnit == 2) shown *= 0.3183098861837907;
    char buffer[512];
    // The largest double has 309 digits before the point; with a sign, the point and six decimals
    // that is 317 characters, so the buffer holds any value.
    snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 6), shown);
    return TextOf(buffer);
}

void FormatLuaValue(char16_t (&out)[128], const LuaMeasureDef& def, const LuaValue& value, int decimals,
                    int angleUnit) {
    const std::u16string text = FormatLuaValueText(def, value, decimals, angleUnit);
    const size_t n = std::min<size_t>(text.size(), 127);
    std::copy_n(text.begin(), n, out);
    out[n] = u'\0';
}
