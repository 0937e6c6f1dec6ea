// The pipeline's persistent settings: read from and written to the camera's settings store.
#pragma once

#include "driver/pipeline/Pipeline.h"

// Fills the settings of a new pipeline from the store and applies them (rectangles, white balance,
// tone tables). Used when the pipeline is created without a saved settings record.
template <typename T>
void PL_LoadCfg(Pipeline<T>& pipeline);

// Re-derives what depends on the settings record: pixel rectangles, white balance, tone and colour tables.
template <typename T>
void PL_RefreshFromSettings(Pipeline<T>& pipeline);

// Writes the settings to the store under the keys PL_LoadCfg reads.
template <typename T>
void PL_SaveCfg(Pipeline<T>& pipeline);

// A rectangle in units of 1/10,000,000 of the frame converted to pixels of a width x height frame, and back.
void PL_RectToPixels(const int32_t* relative, int32_t width, int32_t height, int32_t* pixels);
void PL_RectToRelative(const int32_t* pixels, int32_t width, int32_t height, int32_t* relative);
