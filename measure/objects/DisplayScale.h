// DisplayScale.h - the sizes of handles, pick tolerance and markers at the screen's DPI.
#pragma once

// Sizes of handles, pick tolerance and markers follow the screen's dots per inch, measured once
// at start-up; until then they are the 96-dpi values.
struct DisplayScale {
    int dpi = 96;
    int handleHalfSize = 3;  // 3 pixels at 96 dpi
    double pickSize = 3.2;   // 3.2 pixels at 96 dpi

    void SetDpi(int screenDpi);
    int Scale(int n) const;
};

DisplayScale& GetDisplayScale();
