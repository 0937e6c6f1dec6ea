// Pixwork.h - the processing component's calls that the program makes (resizing, HDR, stitching,
// registration).
#pragma once

#include <atomic>
#include <cstdint>

// Resamples `source` into `destination`, whose header (size, depth) the caller filled. 24-bit and
// deep colour (three 16-bit samples) images; method -1 area, 0 nearest, 1 bilinear, 2 bicubic,
// 3 area, 4 Lanczos, others bilinear. 0 on success, negative for other depths or shapes.
int32_t pixwork_resizeV1(const uint8_t* source, uint8_t* destination, int method);

// Merges differently exposed 24-bit images of one size into one 24-bit image (exposure fusion).
// The result is a new image block (free with std::free), null when fewer than two images, other
// depths or sizes are given, or the merge fails.
uint8_t* pwx_hdr(const uint8_t* const* images, int count);

// Reports stitching progress (0..100) to `window`.
using PwxProgress = void (*)(void* window, int percent);

// Stitches overlapping 24-bit images into one 24-bit panorama. `wrapType` 0 plane, 1 cylinder,
// 2 sphere; `mode` 0 panorama, 1 scans; `seamFinder` 0 graph cut, 1 Voronoi, 2 none;
// `exposureCompensation` 0 none, otherwise gain blocks; `bundleAdjust` 0 ray, 1 reprojection;
// the thresholds are in hundredths; `blendStrength` 0 disables multi-band blending. `cancel` is read
// between stages (non-zero stops). New image block or null.
uint8_t* pwx_stitch(int wrapType, int mode, int seamFinder, int exposureCompensation, int bundleAdjust,
                    int matchConf, int confThresh, int blendStrength, int matchStrength,
                    const uint8_t* const* images, int count, int direction, PwxProgress progress,
                    void* window, const std::atomic<int32_t>* cancel);

// Index of the image of a focus stack (24-bit pixel rows padded to four bytes, all width by
// height) whose luminance has the highest entropy; negative for no images.
int pwx_entropy(const uint8_t* const* images, int count, int width, int height);

// Registers `moving` to `reference` (24-bit pixel rows of width by height) in place by phase
// correlation of their luminance. 0 when aligned, negative when no shift could be found.
int pwx_matcher(uint8_t* moving, const uint8_t* reference, int width, int height);
