// WindowCapture.h - pictures of windows as 24-bit packed images: what the screen shows of a window's
// client area, or any wxImage.
#pragma once

#include "platform/picfile/DibLayout.h"

class wxImage;
class wxWindow;

// A bottom-up 24-bit packed image of the picture; null when it is empty or memory runs out.
DibBuffer DibFromImage(const wxImage& image);
// The window's client area as it is on the screen; null when it has no area.
DibBuffer CaptureWindowToDib(wxWindow* window);
