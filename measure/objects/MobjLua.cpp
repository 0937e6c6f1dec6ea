// MobjLua.cpp - the tables measurement objects show Lua scripts, with their fields.
#include "measure/objects/MobjLua.h"

#include <lua.hpp>

#include <algorithm>

#include "measure/objects/Mobj.h"
#include "measure/objects/shapes/Point.h"
#include "measure/objects/shapes/Rect.h"

namespace {

// Pushing the value moves the target table to index -2, where lua_setfield stores the field and
// pops the value. The stack ends at the depth it started, so setters can be called one after
// another on the same table.
void SetNumber(lua_State* L, const char* field, double value) {
    lua_pushnumber(L, value);
    lua_setfield(L, -2, field);
}

void PushPoint(lua_State* L, IPoint p) {
    lua_createtable(L, 0, 2);
    lua_pushinteger(L, p.x);
    lua_setfield(L, -2, "x");
    lua_pushinteger(L, p.y);
    lua_setfield(L, -2, "y");
}

// Stores the numbers under Lua indexes 1 and 2 and leaves the new table on the stack; the caller
// must store it, or later setters would write into the pair instead of the object's table.
void PushPair(lua_State* L, double a, double b) {
    lua_createtable(L, 2, 0);
    lua_pushnumber(L, a);
    lua_rawseti(L, -2, 1);
    lua_pushnumber(L, b);
    lua_rawseti(L, -2, 2);
}

using Getter = bool (Mobj::*)(double&) const;

// The getter points to a virtual method, so the call reaches the object's own override. When it
// answers false nothing is pushed, and a script reads the field as nil rather than 0.
void PushIfAvailable(lua_State* L, const Mobj& object, Getter getter, const char* field) {
    double value = 0;
    if ((object.*getter)(value)) SetNumber(L, field, value);
}

}  // namespace

void LuaSetNumberPair(lua_State* L, double a, double b, const char* field) {
    PushPair(L, a, b);
    lua_setfield(L, -2, field);
}

void LuaSetPointPair(lua_State* L, DPoint a, DPoint b, const char* field) {
    lua_createtable(L, 2, 0);
    PushPair(L, a.x, a.y);
    lua_rawseti(L, -2, 1);
    PushPair(L, b.x, b.y);
    lua_rawseti(L, -2, 2);
    lua_setfield(L, -2, field);
}

void LuaSetPointArray(lua_State* L, const IPoint* points, size_t count, const char* field) {
    lua_createtable(L, int(count), 0);
    for (size_t i = 0; i < count; ++i) {
        // Each coordinate is copied into a Lua table, so the caller's array need only live for
        // this call.
        PushPoint(L, points[i]);
        lua_rawseti(L, -2, int(i + 1));
    }
    if (field) lua_setfield(L, -2, field);
}

void LuaPushArea(lua_State* L, const Mobj& object) {
    PushIfAvailable(L, object, &Mobj::GetArea, "area");
}

void LuaPushLength(lua_State* L, const Mobj& object) {
    PushIfAvailable(L, object, &Mobj::GetLength, "length");
}

void LuaPushDistance(lua_State* L, const Mobj& object) {
    PushIfAvailable(L, object, &Mobj::GetDistance, "distance");
}

void LuaPushEccentricity(lua_State* L, const Mobj& object) {
    PushIfAvailable(L, object, &Mobj::GetEccentricity, "eccentricity");
}

void LuaPushAngle(lua_State* L, const Mobj& object) {
    PushIfAvailable(L, object, &Mobj::GetAngle, "angle");
}

void LuaPushWidth(lua_State* L, const Mobj& object) {
    PushIfAvailable(L, object, &Mobj::GetWidth, "width");
}

void LuaPushHeight(lua_State* L, const Mobj& object) {
    PushIfAvailable(L, object, &Mobj::GetHeight, "height");
}

void LuaPushAreaPair(lua_State* L, const Mobj& object) {
    double a = 0, b = 0;
    if (object.GetAreaPair(a, b)) LuaSetNumberPair(L, a, b, "area");
}

void LuaPushLengthPair(lua_State* L, const Mobj& object) {
    double a = 0, b = 0;
    // Both lengths must be available, so a script never gets half a pair. The key is the one
    // LuaPushLength uses for a plain number; calling both on one table keeps the later value.
    if (object.GetLength(a) && object.GetSecondLength(b)) LuaSetNumberPair(L, a, b, "length");
}

void LuaPushRadiusPair(lua_State* L, const Mobj& object) {
    double a = 0, b = 0;
    if (object.GetRadiusPair(a, b)) LuaSetNumberPair(L, a, b, "radius");
}

void LuaPushHollowness(lua_State* L, const Mobj& object) {
    double a = 0, b = 0;
    // The order of the two areas doesn't matter: 25 and 100, or 100 and 25, both give 25.
    if (object.GetAreaPair(a, b)) SetNumber(L, "hollowness", std::min(a, b) / std::max(a, b) * 100);
}

void LuaSetType(lua_State* L, const char* type) {
    lua_pushstring(L, type);
    lua_setfield(L, -2, "type");
}

// Leaves one new table on the stack, which the overrides below extend, so they call this before
// any setter. The 8 only presizes the table; further fields still fit.
bool Mobj::PushLuaTable(lua_State* L) const {
    lua_createtable(L, 0, 8);
    std::string shown;
    FormatName(shown);
    lua_pushlstring(L, shown.data(), shown.size());
    lua_setfield(L, -2, "name");
    const int32_t groupRow = layer ? layer->GroupRowOf(*this) : -1;
    // Row 0 is a valid group row, so only negative values, including the -1 used without a layer,
    // leave the field out.
    if (groupRow >= 0) {
        lua_pushinteger(L, groupRow);
        lua_setfield(L, -2, "group");
    }
    return true;
}

bool Point::PushLuaTable(lua_State* L) const {
    Mobj::PushLuaTable(L);
    LuaSetType(L, "point");
    const IPoint at = At();
    // A single point still goes into an array, so scripts read pt[1].x here just as for shapes
    // with more points.
    LuaSetPointArray(L, &at, 1, "pt");
    return true;
}

bool Rect::PushLuaTable(lua_State* L) const {
    // Arrows carry no measurement for a script.
    if (variant == kRectArrow || variant == kRectUnused) return false;
    // The refusal above comes before this call, so a false answer leaves the stack untouched.
    Mobj::PushLuaTable(L);
    const IPoint corners[] = {P1(), P2()};
    if (variant == kRectRectangle) {
        LuaSetType(L, "rect");
        LuaSetPointArray(L, corners, 2, "pt");
        LuaPushWidth(L, *this);
        LuaPushHeight(L, *this);
        LuaPushArea(L, *this);
        LuaPushLength(L, *this);
    } else if (variant == kRectEllipse) {
        LuaSetType(L, "ellipse2p");
        LuaSetPointArray(L, corners, 2, "pt");
        LuaPushArea(L, *this);
        LuaPushLength(L, *this);
        LuaPushEccentricity(L, *this);
        LuaPushRadiusPair(L, *this);
    } else {
        // Every variant not handled above is shown as a line.
        LuaSetType(L, "line");
        LuaSetPointArray(L, corners, 2, "pt");
        LuaPushLength(L, *this);
    }
    return true;
}
