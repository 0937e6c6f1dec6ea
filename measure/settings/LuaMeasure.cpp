#include "measure/settings/LuaMeasure.h"

#include <lua.hpp>
// luajit.h has no C++ linkage block of its own.
extern "C" {
#include <luajit.h>
}

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "measure/settings/SettingsLists.h"
#include "measure/settings/Utf8Text.h"

namespace {

constexpr size_t kMemoryCap = 64u << 20;
constexpr int kHookEvery = 1000;
constexpr long kInstructionBudget = 20'000'000;

// Allocation bookkeeping of one sandbox; a request past the cap fails like an exhausted heap.
struct Sandbox {
    size_t used = 0;
    long instructions = 0;
};

void* BudgetAlloc(void* ud, void* ptr, size_t oldSize, size_t newSize) {
    auto* sandbox = static_cast<Sandbox*>(ud);
    const size_t old = ptr ? oldSize : 0;
    if (newSize == 0) {
        free(ptr);
        sandbox->used -= old;
        return nullptr;
    }
    if (newSize > old && sandbox->used - old + newSize > kMemoryCap) return nullptr;
    void* grown = realloc(ptr, newSize);
    if (grown) sandbox->used = sandbox->used - old + newSize;
    return grown;
}

Sandbox* SandboxOf(lua_State* L) {
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    return static_cast<Sandbox*>(ud);
}

void CountInstructions(lua_State* L, lua_Debug*) {
    Sandbox* sandbox = SandboxOf(L);
    sandbox->instructions += kHookEvery;
    if (sandbox->instructions > kInstructionBudget)
        luaL_error(L, "script stopped: instruction limit reached");
}

void OpenLibrary(lua_State* L, const char* name, lua_CFunction open) {
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

// A state with the sandbox's libraries; the interpreter runs every instruction so the hook sees it.
lua_State* NewSandboxState(Sandbox& sandbox) {
    lua_State* L = lua_newstate(BudgetAlloc, &sandbox);
    if (!L) return nullptr;
    luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
    OpenLibrary(L, "", luaopen_base);
    OpenLibrary(L, LUA_TABLIBNAME, luaopen_table);
    OpenLibrary(L, LUA_STRLIBNAME, luaopen_string);
    OpenLibrary(L, LUA_MATHLIBNAME, luaopen_math);
    for (const char* name :
         {"load", "loadstring", "dofile", "loadfile", "require", "setfenv", "module", "coroutine"}) {
        lua_pushnil(L);
        lua_setfield(L, LUA_GLOBALSINDEX, name);
    }
    lua_sethook(L, CountInstructions, LUA_MASKCOUNT, kHookEvery);
    return L;
}

struct StateCloser {
    void operator()(lua_State* L) const { lua_close(L); }
};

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
    if (auto wide = Utf8ToWide(bytes)) return *wide;
    return std::u16string(bytes.begin(), bytes.end());
}

}  // namespace

LuaValue RunLuaMeasure(const std::vector<const LuaObject*>& objects, const std::string& script,
                       const LuaUnits& units) {
    Sandbox sandbox;
    std::unique_ptr<lua_State, StateCloser> state(NewSandboxState(sandbox));
    lua_State* L = state.get();
    if (!L) return std::monostate{};
    if (luaL_loadstring(L, script.c_str()) != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0)
        return std::monostate{};
    lua_settop(L, 0);

    lua_getfield(L, LUA_GLOBALSINDEX, "main");
    lua_createtable(L, static_cast<int>(objects.size()), 0);
    for (size_t i = 0; i < objects.size(); ++i) {
        if (!objects[i] || !objects[i]->PushLuaTable(L)) return std::monostate{};
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    lua_createtable(L, 0, 3);
    lua_pushstring(L, units.unitabbr.c_str());
    lua_setfield(L, -2, "unitabbr");
    lua_pushnumber(L, units.unitratio);
    lua_setfield(L, -2, "unitratio");
    lua_pushnumber(L, units.resolution);
    lua_setfield(L, -2, "resolution");

    if (lua_pcall(L, 2, 1, 0) == 0) return ResultAt(L, -1);
    if (lua_type(L, -1) == LUA_TSTRING) {
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        if (length > 0) return std::string(text, length);
    }
    return std::monostate{};
}

std::optional<std::string> LuaSyntaxError(const std::string& script) {
    Sandbox sandbox;
    std::unique_ptr<lua_State, StateCloser> state(NewSandboxState(sandbox));
    lua_State* L = state.get();
    if (!L) return std::string("not enough memory");
    if (luaL_loadstring(L, script.c_str()) == 0) return std::nullopt;
    const char* message = lua_tostring(L, -1);
    return std::string(message ? message : "");
}

std::u16string FormatLuaValueText(const LuaMeasureDef& def, const LuaValue& value, int decimals,
                                  int angleUnit) {
    if (const auto* text = std::get_if<std::string>(&value)) return TextOf(*text);
    if (const auto* flag = std::get_if<bool>(&value)) return LocalisedText(*flag ? "ids_true" : "ids_false");
    const auto* number = std::get_if<double>(&value);
    if (!number) return LocalisedText("ids_typemis");
    double shown = *number;
    if (def.valueType == LUA_ANGLE && angleUnit == 1) shown *= 57.29577951308232;
    if (def.valueType == LUA_ANGLE && angleUnit == 2) shown *= 0.3183098861837907;
    char buffer[512];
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
