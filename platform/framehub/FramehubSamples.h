// FramehubSamples.h - readings of the latest live frame (one pixel, the grey statistics of an area) and
// the grey statistics of an area of a still image.
#pragma once

#include <cstdint>

#include "platform/framehub/Framehub.h"

// What the grey calibration of an area measures: the sum of the pixels' grey values, their mean and
// their standard deviation.
struct FramehubGreyCalibration {
    uint64_t sum = 0;
    double mean = 0;
    double deviation = 0;
};

// The grey values (0.299 R + 0.587 G + 0.114 B, truncated) of the pixels of a top-down BGR picture
// inside `area` (left, top, right, bottom; right and bottom excluded). The area is first clipped to the
// picture; 0 on success, a negative HRESULT when nothing of it is left or an argument is missing.
int32_t FramehubGreyOfBgr(const uint8_t* pixels, int width, int height, int stride, const int32_t area[4],
                          FramehubGreyCalibration* out);

// The same over a still image's bottom-up pixel rows (padded to four bytes) of 8 bits with a 256-entry
// BGRX `palette`, 24 or 32 bits (BGR, BGRX), or the deep colours 30 to 48 bits (three 16-bit samples
// each, blue first); the area counts from the image's top row.
int32_t framehub_greycalibration(FramehubGreyCalibration* out, const uint8_t* pixels, int bitCount, int width,
                                 int height, const int32_t area[4], const uint8_t* palette);

// The same over the latest frame of a live handle; a negative HRESULT without a frame.
int32_t framehub_get_greycalibration(FramehubHandle handle, FramehubGreyCalibration* out,
                                     const int32_t area[4]);

// The focus statistics of an area: the mean grey value (truncated) as its luminance, and the sum over its
// pixels of the absolute grey differences to the right and lower neighbour inside the area as its focus
// sum, so that sum / luminance grows with the sharpness and not with the light.
struct FramehubFocusStats {
    uint32_t luminance = 0;
    uint64_t focusSum = 0;
};

// The focus statistics of a top-down BGR picture inside `area` (clipped as above); 0 on success, a
// negative HRESULT when nothing of it is left or an argument is missing.
int32_t FramehubFocusOfBgr(const uint8_t* pixels, int width, int height, int stride, const int32_t area[4],
                           FramehubFocusStats* out);
// The same over the latest frame of a live handle; a negative HRESULT without a frame.
int32_t framehub_get_focusstats(FramehubHandle handle, const int32_t area[4], FramehubFocusStats* out);

// The red, green and blue samples of the pixel at (x, y) of the latest frame (displayed video pixels);
// a negative HRESULT outside the frame or without one.
int32_t framehub_get_pt(FramehubHandle handle, int x, int y, uint16_t rgb[3]);

// The red, green and blue samples of the latest frame at `count` points (x, y pairs of `points`,
// top-down), written one after another to `samples` (three values a point); points outside the frame
// are skipped. `fullScale` receives the largest sample value of the frame's depth. `outSlot`, when
// given, is left as the caller set it. The number of points sampled, or a negative HRESULT without a
// frame or an argument.
int32_t framehub_get_pixel(FramehubHandle handle, const int32_t* points, int32_t count, uint16_t* samples,
                           uint16_t* fullScale, void** outSlot);
