// BalanceStages.h - white and black balance results of the one-shot balance stages.
#pragma once

#include <cstdint>

#include "driver/pipeline/Pipeline.h"

// White and black balance results of the one-shot balance stages (the stages themselves are declared in
// FrameStages.h).

// Stores white-balance gains (red, green, blue; changed in place to what is stored): as temperature and
// tint in that mode, else normalised so the largest is 128; rebuilds the tables and writes the settings.
template <typename T>
void PL_SetWhiteBalanceGains(Pipeline<T>& pipeline, int32_t gains[3]);

// Gains that make the three channel means equal, from per-channel sums and counts.
template <typename T>
void PL_WhiteBalanceFromSums(Pipeline<T>& pipeline, const double sums[3], const uint32_t counts[3]);

// Whether a white-balance step is due on this frame: a one-shot request (which restarts the continuous
// count), else continuous balance every `awbContinuous` ms (> 0) or on the frames not a multiple of
// -awbContinuous (< 0).
template <typename T>
bool PL_IsAwbDue(Pipeline<T>& pipeline);

// Black-balance levels = the channel means (at most 32767). The pipeline reports them to the parameter
// layer, which applies them.
void PL_BlackBalanceFromSums(const double sums[3], const uint32_t counts[3], int16_t levels[3]);
