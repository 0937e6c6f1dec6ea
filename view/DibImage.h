// DibImage.h - a part of a bottom-up DIB as a top-down RGB wxImage for drawing.
#pragma once

#include <wx/image.h>

#include <cstdint>

#include "view/geometry/ViewGeometry.h"

// The part `src` (image pixels, rows counted from the bottom as stored) of a bottom-up DIB as a
// top-down RGB image: palette images through their colour table, deep samples cut to their top
// eight bits. An invalid image when the part lies outside the image or the format is not drawable.
wxImage DibPartToImage(const uint8_t* dib, const ViewRect& src);
