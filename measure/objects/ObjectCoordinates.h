// The range of coordinates a measurement object read from outside (a layer-set blob, a picture file,
// the clipboard) may have: what the view can hold with room to spare, so that zooming, drawing and
// measuring never overflow 32-bit integers.
#pragma once

#include <cstdint>

class Mobj;

// Image pixels either side of the origin: beyond any image side the program opens.
constexpr int32_t kMaxObjectCoordinate = 1 << 20;

bool ObjectCoordinateInRange(int64_t value);

// True when every point, corner, handle and label offset of the object lies within the range.
bool MobjCoordinatesInRange(const Mobj& object);
