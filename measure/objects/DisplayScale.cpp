// DisplayScale.cpp - handle, pick and marker sizes scaled to the screen's dots per inch.
#include "measure/objects/DisplayScale.h"

#include "measure/objects/Geometry.h"

void DisplayScale::SetDpi(int screenDpi) {
    dpi = screenDpi > 0 ? screenDpi : 96;
    handleHalfSize = Scale(3);
    pickSize = 3.2 * dpi / 96;
}

int DisplayScale::Scale(int n) const {
    return MulDiv(n, dpi, 96);
}

DisplayScale& GetDisplayScale() {
    static DisplayScale scale;
    return scale;
}
