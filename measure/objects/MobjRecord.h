// Records of measurement objects: the base part every record starts with (Mobj::Write and
// Mobj::Read), the point lists of class tails, and the factory that builds an object from a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "measure/objects/Mobj.h"

// The newest record version written.
constexpr int kMobjRecordVersion = 22;
// Size of the base part without label items.
constexpr uint32_t kMobjBaseRecordSize = 211;

// The class a record builds.
enum class MobjFamily { None, Point, Angle, Rect, Poly, Text, Line2, Circle, Scalebar };

// The family of a record with class code `code` whose stated size is `size`; `lastFour` are the
// record's last four bytes (the "POLY" mark of class code 3).
MobjFamily MobjFamilyForRecord(uint32_t code, uint32_t lastFour);

// Each object class makes its objects for reading (with the class code the record stores).
using MobjCreator = std::unique_ptr<Mobj> (*)(uint32_t classCode);
void RegisterMobjCreator(MobjFamily family, MobjCreator creator);

// Reads one record at `cursor` (advanced past what was read); null for a refused or unreadable
// record, an unknown class or a null layer. `end` bounds every read.
std::unique_ptr<Mobj> CreateMobjFromRecord(const uint8_t*& cursor, const uint8_t* end, int version,
                                           MobjLayer* layer);

// Points minus the origin: two int32 each, or in the compact form the low 16 bits of each.
void WriteRelativePoints(uint8_t*& cursor, std::span<const IPoint> points, int originX, int originY,
                         bool compact);
