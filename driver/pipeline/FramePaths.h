// The frame paths: one raw frame of the device through the pipeline's stages into the caller's picture.
// `roi` (left, top, right, bottom, or null) is the region the frame covers; `bin` the software binning
// factor it went through; `frameFlags` the flag word of its information record. Each path returns the
// interrupt value when a stop was asked for (the picture then holds what the finished stages made),
// else 0. A null `out` runs the raw stages alone.
#pragma once

#include <cstdint>

#include "driver/pipeline/Pipeline.h"
#include "driver/pipeline/calibration/DefectCache.h"

// Bayer and complementary-colour frames of colour models.
int32_t PL_ProcessFrame(Pipeline8& p, uint8_t* raw, uint8_t* out, const int32_t* roi, uint32_t bin,
                        bool still, uint32_t frameFlags);
int32_t PL_ProcessFrame(Pipeline16& p, uint16_t* raw, uint8_t* out, uint16_t* out16, const int32_t* roi,
                        uint32_t bin, bool still, uint32_t frameFlags);

// Frames that arrive as RGB (already copied into `out`, 3 bytes per pixel) or converted from packed YUV.
int32_t PL_ProcessRgbFrame(Pipeline8& p, uint8_t* out, const int32_t* roi, uint32_t bin, const uint8_t* raw,
                           uint32_t frameFlags);

// Monochrome models.
int32_t PL_ProcessMono(Pipeline8& p, uint8_t* raw, uint8_t* out, const int32_t* roi, uint32_t bin, bool still,
                       uint32_t frameFlags);
int32_t PL_ProcessMono(Pipeline16& p, uint16_t* raw, uint8_t* out, uint16_t* out16, const int32_t* roi,
                       uint32_t bin, bool still, uint32_t frameFlags);

// A single frame grabbed synchronously: no calibration, captures, histograms or AE display. bits 24 makes
// the final operations work on `out` as an 8-bit picture, 48 as a 16-bit one; other values leave the
// picture without them. Always true.
template <typename T>
bool PL_ProcessRgb(Pipeline<T>& p, T* raw, void* out, uint32_t bits, int width, int height);

// Software defect correction of a delivered raw frame (option "EnableDefect" and flag bit 12).
template <typename T>
void PL_FixDefects(Pipeline<T>& p, const DefectSource& defects, int width, int height, T* raw,
                   const int32_t* roi);

// One automatic-exposure step on a delivered frame; reports new gains and events through hook slots 1 and 0.
template <typename T>
void PL_AutoExposure(Pipeline<T>& p, const T* raw, const int32_t* roi, const void* stats);
