// Tables rebuilt when a setting changes: the tone table (contrast, brightness, gamma), the tone-mapping
// curve table (tone-mapping flags, caller's curves) and the white-balance tables (gains). Models with
// their own image processor get the tone table and the gains through hook slots 11 and 9 instead.
#pragma once

#include <cstdint>

#include "driver/pipeline/Pipeline.h"

// Entry i of a 16-bit table resampled to b bits (b < 16): source[i << (16 - b)] >> (16 - b).
void DownscaleLut16(const uint16_t* source, uint8_t bits, uint16_t* out);

// Rebuilds toneLut (raising lutGeneration), or on a model with an image processor and cpuLut clear
// sends the table to the device and returns the hook's result.
template <typename T>
HRESULT PL_UpdateLut(Pipeline<T>& pipeline);

// Rebuilds the white-balance tables from initWbGain x wbGain and sets wbLutActive.
template <typename T>
HRESULT PL_UpdateWbLut(Pipeline<T>& pipeline);

// Rebuilds the curve table of the tone-mapping flags for the pipeline's depth; raises toneLutGeneration.
template <typename T>
void PL_UpdateDownscaleLut(Pipeline<T>& pipeline);

// The curve to apply to samples of `depth` bits, or null for none. 8-bit curves at depth 8.
template <typename T>
const void* PL_GetCurveTable(const Pipeline<T>& pipeline, uint8_t depth);
