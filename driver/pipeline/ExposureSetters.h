// ExposureSetters.h - sets the pipeline's exposure time and auto-exposure range.
#pragma once

#include <cstdint>

#include "driver/pipeline/Pipeline.h"

// Sets the pipeline's exposure time, clamped to its exposure range, and restarts the automatic
// exposure from it. The device is set by the caller. Returns 0.
template <typename T>
HRESULT PL_SetExpoTime(Pipeline<T>& pipeline, uint32_t time);

// Sets the automatic exposure's limits; a zero value keeps the limit, a value outside the
// pipeline's exposure range or the model's gain range is ignored. Null does nothing.
template <typename T>
void PL_SetAutoExpoRange(Pipeline<T>* pipeline, uint32_t maxTime, uint32_t minTime, uint16_t maxGain,
                         uint16_t minGain);

// The exposure time the camera really takes for t: rounded to the light frequency, then to what the
// device can set (hook slot 12). t = 1 gives one flicker period, not asked of the device.
template <typename T>
uint32_t SetExpoTimeAntiFlicker(Pipeline<T>& pipeline, uint32_t t);
