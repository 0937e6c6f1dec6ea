// LuaMeasure.h - measurement scripts: what they are shown, how they run and their results.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "measure/settings/MeasureRecords.h"

struct lua_State;

// What a measurement object shows a script: it pushes its table and returns true, or returns false
// when it has none.
class LuaObject {
  public:
    virtual bool PushLuaTable(lua_State* L) const = 0;

  protected:
    ~LuaObject() = default;
};

// The second argument of main: the current length unit and the first object's calibration.
struct LuaUnits {
    std::string unitabbr;
    double unitratio = 1.0;
    double resolution = 0.0;  // pixels per metre, 0 when uncalibrated
};

// A script's result: empty, a bool, a number or a text.
using LuaValue = std::variant<std::monostate, bool, double, std::string>;

// A script cell as objects and groups cache it: its display text and the value behind it.
struct LuaCell {
    std::string text;
    LuaValue value;
};

// Runs the script's main(objects, units) in a fresh sandbox: the base functions without load,
// loadstring, dofile, loadfile, require, setfenv, newproxy and print, plus string, table and math; no io,
// os, package, debug, ffi, jit or coroutine. Scripts load as text only. An instruction budget that a
// script's own pcall cannot catch, a wall-clock deadline, a memory cap and the bounds of LuaGuards.h stop
// a runaway script with an error, whose text becomes the result as for any error raised inside main.
LuaValue RunLuaMeasure(const std::vector<const LuaObject*>& objects, const std::string& script,
                       const LuaUnits& units);

// The Lua message of a script that does not compile; the chunk is only compiled, never run.
std::optional<std::string> LuaSyntaxError(const std::string& script);

// Display text of a result: a text as it is, a number in the sheet's decimals (0..6; an angle in the
// current angle unit: 0 radians, 1 degrees, 2 multiples of pi), a bool as the localised "ids_true" or
// "ids_false", anything else as the localised "ids_typemis".
std::u16string FormatLuaValueText(const LuaMeasureDef& def, const LuaValue& value, int decimals,
                                  int angleUnit);
// The same into a buffer of 128 characters: at most 127 and a terminating zero.
void FormatLuaValue(char16_t (&out)[128], const LuaMeasureDef& def, const LuaValue& value, int decimals,
                    int angleUnit);
