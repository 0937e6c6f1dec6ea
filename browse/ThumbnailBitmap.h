// ThumbnailBitmap.h - a thumbnail's 24-bit rows as a bitmap the windows draw.
#pragma once

#include <wx/bitmap.h>

#include "browse/Thumbnail.h"

wxBitmap ThumbnailBitmap(const ThumbnailPixels& thumb);
