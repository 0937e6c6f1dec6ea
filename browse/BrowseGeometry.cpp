// BrowseGeometry.cpp - scaling the browser geometry to the screen's resolution.
#include "browse/BrowseGeometry.h"

#include <cstdint>

// Scales lengths given for 96 dots per inch, rounding to the nearest pixel by adding half the
// divisor: 6 at 120 dpi is (720 + 48) / 96 = 8.
static int ScaleBrowseValue(int value, int dpi) {
    // Rounded like the system's multiply-divide.
    const int64_t product = int64_t(value) * dpi;
    return int((product + 48) / 96);
}

BrowseGeometry ScaledBrowseGeometry(int dpi) {
    if (dpi <= 0) dpi = 96;
    BrowseGeometry g;
    g.largeBox = ScaleBrowseValue(96, dpi);
    g.largeMargin = ScaleBrowseValue(8, dpi);
    g.largeCaption = ScaleBrowseValue(24, dpi);
    g.smallBox = ScaleBrowseValue(32, dpi);
    g.smallMargin = ScaleBrowseValue(6, dpi);
    g.smallExtra = ScaleBrowseValue(8, dpi);
    g.smallText = ScaleBrowseValue(144, dpi);
    // Cells are summed from the rounded parts so that these fit exactly: at 120 dpi smallCellWidth
    // is 2 * 8 + 10 + 180 = 206, where scaling 164 directly would give 205.
    g.largeCellWidth = 2 * g.largeMargin + g.largeBox;
    g.largeCellHeight = 2 * g.largeMargin + g.largeBox + g.largeCaption;
    g.smallCellWidth = 2 * g.smallMargin + g.smallExtra + g.smallText;
    g.smallCellHeight = 2 * g.smallMargin + g.smallBox;
    return g;
}
