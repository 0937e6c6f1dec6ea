// Field setters for the table an object shows a measurement script; each works on the table on top
// of the stack. Values come from the object's getters, in calibrated units, and a field is left out
// when the object cannot give its value.
#pragma once

#include <cstddef>

#include "measure/objects/MobjPoint.h"

struct lua_State;
class Mobj;

// field = {a, b}
void LuaSetNumberPair(lua_State* L, double a, double b, const char* field);
// field = {{a.x, a.y}, {b.x, b.y}}
void LuaSetPointPair(lua_State* L, DPoint a, DPoint b, const char* field);
// field = {{x = , y = }, ...}; without a field name the array is left on the stack.
void LuaSetPointArray(lua_State* L, const IPoint* points, size_t count, const char* field);

void LuaPushArea(lua_State* L, const Mobj& object);
void LuaPushLength(lua_State* L, const Mobj& object);
void LuaPushDistance(lua_State* L, const Mobj& object);
void LuaPushEccentricity(lua_State* L, const Mobj& object);
void LuaPushAngle(lua_State* L, const Mobj& object);
void LuaPushWidth(lua_State* L, const Mobj& object);
void LuaPushHeight(lua_State* L, const Mobj& object);
// "area" = {a1, a2}, "length" = {first, second}, "radius" = {r1, r2}.
void LuaPushAreaPair(lua_State* L, const Mobj& object);
void LuaPushLengthPair(lua_State* L, const Mobj& object);
void LuaPushRadiusPair(lua_State* L, const Mobj& object);
// "hollowness" = smaller / larger area × 100.
void LuaPushHollowness(lua_State* L, const Mobj& object);
// "type" = the class's name for the script.
void LuaSetType(lua_State* L, const char* type);
