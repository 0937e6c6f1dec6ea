// EdfAlignment.h - brightness equalising and the shift-and-scale alignment of a focus stack's planes.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "imaging/multi/edf/EdfPyramid.h"
#include "imaging/multi/edf/EdfWorkerPool.h"

// How an image lies against its predecessor: the image turned by `angle` (radians) about the
// plane's centre, then shifted by (dx, dy) and scaled by s matches it.
struct EdfStep {
    int32_t dx = 0;
    int32_t dy = 0;
    float scale = 1.0f;
    double angle = 0;
};

// Equalises the brightness of every image to the last one, searches the shift and scale between
// neighbours coarse to fine and resamples every image into the geometry of the last one. The steps
// found, image 0's being the identity; empty when the run flag was cleared. The pixel loops run on
// the pool's workers, giving the same planes as inline.
std::vector<EdfStep> AlignEdfShiftScale(const EdfGeometry& g, std::vector<EdfImagePlane>& images,
                                        EdfWorkerPool& pool, const std::atomic<int32_t>& run);

// As AlignEdfShiftScale, searching also the angle between neighbours up to `maxAngle` (tenths of a
// degree) and turning every image but the last into the geometry of the last one.
std::vector<EdfStep> AlignEdfRotation(const EdfGeometry& g, std::vector<EdfImagePlane>& images,
                                      int32_t maxAngle, EdfWorkerPool& pool, const std::atomic<int32_t>& run);
