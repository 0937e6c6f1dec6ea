// LiveGrab.h - the rectangle of a live-frame grab and the cut of a grabbed frame to it.
#pragma once

#include "capture/LiveVideoGeometry.h"
#include "platform/picfile/DibLayout.h"

#include <cstdint>
#include <vector>

// The part of a width x height frame a grab keeps: the selection rounded to whole pixels when a
// crop is asked, the format is not RAW (1) and the selection lies inside the frame with its right
// and bottom edges below the width and height; otherwise the whole frame. Clamped to the frame;
// empty (right <= left) when nothing remains.
LiveIntRect LiveGrabRectangle(int width, int height, int format, bool crop, const LiveRect* selection);
// A still's grab rectangle met with the still resolution's active ROI preset: their intersection,
// the preset alone when they do not meet; clamped to the width x height still.
LiveIntRect IntersectStillRoiPreset(const LiveIntRect& rect, const LiveIntRect& preset, int width,
                                    int height);
// The rows and columns of `rect` out of a bottom-up DIB without a colour table; null when `rect`
// is empty or outside the image.
DibBuffer CropGrabbedDib(const uint8_t* full, const LiveIntRect& rect);
// The image of a network camera's still: `header` its 40-byte bitmap header, `data` the bottom-up 24- or
// 32-bit pixels it describes, or a JPEG file when the header says "JPEG". Null for another encoding, a
// header of no sensible size, or pixels fewer than the header promises.
DibBuffer NetworkStillDib(const std::vector<uint8_t>& header, const std::vector<uint8_t>& data);
