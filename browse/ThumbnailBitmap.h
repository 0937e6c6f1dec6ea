// ThumbnailBitmap.h - a thumbnail's 24-bit rows as an image and a bitmap the windows draw.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

#include "browse/Thumbnail.h"

wxImage ThumbnailImage(const ThumbnailPixels& thumb);
wxBitmap ThumbnailBitmap(const ThumbnailPixels& thumb);
