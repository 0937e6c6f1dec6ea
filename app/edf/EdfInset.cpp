// EdfInset.cpp - the live video inset of the live focus-stacking window: its corner, size and rectangle.
#include "app/edf/EdfInset.h"

#include <cmath>
#include <cstdint>

namespace {

// Turns the stored inset settings into a valid corner and width, and these into a rectangle at the
// edge of the client area. Values out of range get a fallback, so settings can be passed in
// unchecked.
constexpr int kEdfInsetPercents[] = {40, 35, 30, 25, 20, 15, 10};
constexpr int kEdfDefaultInsetPercent = 25;
// The header's count bounds the index into this table, so both must change together.
static_assert(kEdfInsetSizes == int(sizeof kEdfInsetPercents / sizeof kEdfInsetPercents[0]));

}  // namespace

int EdfInsetCorner(int stored) {
    if (stored == 0) return kInsetBottomLeft;
    if (stored < 0 || stored > kInsetTopRight) return kInsetTopRight;
    return stored;
}

int EdfInsetPercent(int sizeIndex) {
    return sizeIndex >= 0 && sizeIndex < kEdfInsetSizes ? kEdfInsetPercents[sizeIndex]
                                                        : kEdfDefaultInsetPercent;
}

// A client 1000 wide at 25 percent with 1920x1080 video gives w = 250 and h = 140.625, rounded to
// 141. A video width of 0 gives height 0 instead of a division by zero.
ViewRect EdfInsetRect(const ViewRect& client, int corner, int percent, int videoWidth, int videoHeight) {
    const int w = client.Width() * percent / 100;
    // Rounded to the nearest pixel, as a multiply-divide does.
    const int h = videoWidth > 0 ? int(std::lround(double(int64_t(w) * videoHeight) / videoWidth)) : 0;
    switch (corner) {
        case kInsetBottomRight:
            return {client.right - w, client.bottom - h, client.right, client.bottom};
        case kInsetTopLeft:
            return {client.left, client.top, client.left + w, client.top + h};
        case kInsetTopRight:
            return {client.right - w, client.top, client.right, client.top + h};
        default:
            return {client.left, client.bottom - h, client.left + w, client.bottom};
    }
}
