// DibDragSource.h - dragging a copy of an image out of a window as "image/bmp".
#pragma once

#include <wx/dnd.h>

#include <cstdint>

// Runs a drag of a copy of the image, by default one the target may only copy: Escape cancels,
// releasing the mouse buttons drops. wxDragNone when the image cannot be packed.
wxDragResult DragDibOut(wxWindow* source, const uint8_t* dib, int flags = wxDrag_CopyOnly);
