#pragma once

#include "driver/pipeline/Pipeline.h"

// Tables built from the frames a calibration accumulated (dfcSum / ffcSum over dfcCount / ffcCount frames)
// for frames of width x height. An accumulation that sums to 0 builds nothing and leaves the loaded mark.

// The dark table holds each pixel's averaged dark sample (sum / frames, truncated) in the pipeline's sample
// type, the form the calibration files store and the dark subtraction takes away.
template <typename T>
void PL_BuildDfcTable(Pipeline<T>& p, int width, int height);

// The flat gain map holds S x 4096 / (a x N) per pixel (a its sum, 0 counting as 1; S the sum of all N
// pixels), limited to 2^(32 - bit depth) - 1 so that gain x sample fits 32 bits.
template <typename T>
void PL_BuildFfcTable(Pipeline<T>& p, int width, int height);
