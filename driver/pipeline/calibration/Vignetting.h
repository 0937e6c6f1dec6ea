// Vignetting.h - vignetting tables and correction.
#pragma once

#include <cstdint>
#include <vector>

#include "driver/pipeline/Pipeline.h"

// Vignetting correction: a distance map (one entry per pixel, the whole-pixel distance from the frame
// centre) and a gain curve (one gain per distance, cos^4 law) built for a frame size, then each pixel's
// luminance scaled by its gain while its colour is kept.

// Fills `map` (width x height) and `curve`. The curve holds one entry more than the half-diagonal rounded,
// so that the corner of an even frame, whose distance can be that rounded value, has a gain of its own.
void BuildVignetTable(double amount, double midPoint, int width, int height, std::vector<int32_t>& map,
                      std::vector<double>& curve);

// Builds the pipeline's tables for its frame size.
template <typename T>
void PL_BuildVignetTable(Pipeline<T>& pipeline);

// Switches correction on (tables rebuilt) or off (tables kept).
template <typename T>
void PL_SetVignet(Pipeline<T>& pipeline, bool enable);

// Stores amount (clamped to -100..100) and mid point (0..0.25); rebuilds the tables while correction is on.
template <typename T>
int32_t PL_SetVignetParams(Pipeline<T>& pipeline, double amount, double midPoint);

// Corrects `rows` rows of `comp` samples per pixel (1, 3 or 4) whose first row is frame row `firstRow`;
// grey frames (1 sample) are corrected by their sample as luminance. Nothing happens when the tables are
// missing or too small for the rows.
template <typename T>
void VignetteRows(const Pipeline<T>& pipeline, const std::vector<int32_t>& map,
                  const std::vector<double>& curve, int width, int firstRow, int rows, T* frame);
