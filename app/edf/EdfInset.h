// EdfInset.h - where the live focus-stacking window shows the live video: corner and size of its inset.
#pragma once

#include "view/geometry/ViewGeometry.h"

// Inset corners: 1 bottom-left, 2 bottom-right, 3 top-left, 4 top-right.
constexpr int kInsetBottomLeft = 1, kInsetBottomRight = 2, kInsetTopLeft = 3, kInsetTopRight = 4;

// The stored corner as a corner: 0 is bottom-left, a negative value or one past the last top-right.
int EdfInsetCorner(int stored);
// The inset's sizes, indexes 0 to kEdfInsetSizes - 1.
constexpr int kEdfInsetSizes = 7;
// The size index without a stored one: 25 %.
constexpr int kEdfDefaultInsetSize = 3;
// The stored size index 0..6 as the inset's width in percent of the client (40 down to 10); 25 otherwise.
int EdfInsetPercent(int sizeIndex);
// The inset of a corner in a client rectangle: `percent` of its width, as high as the video's shape asks.
ViewRect EdfInsetRect(const ViewRect& client, int corner, int percent, int videoWidth, int videoHeight);
