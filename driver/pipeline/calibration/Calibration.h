// Calibration.h - flat-field, dark-field and fixed-pattern-noise capture and correction.
#pragma once

#include <cstdint>

#include "driver/pipeline/Pipeline.h"

// The calibration state of a pipeline by kind: 0 flat field, 1 dark field, 2 fixed-pattern noise.

// Status word: bits 0-7 state (0 no table, 1 table applied, 2 table loaded but not applied); while a
// capture runs, bits 16-23 the frames it averages and bits 8-15 those collected so far.
template <typename T>
int32_t PL_CalibrationStatus(Pipeline<T>& pipeline, int kind);

// Starts a capture: sums and counter cleared, at least one frame to average.
template <typename T>
int32_t PL_CalibrationOnce(Pipeline<T>& pipeline, int kind);

// 0 off, 1 on (E_UNEXPECTED without a table), -1 discard the table (1 when there is none; a running
// capture ends), 0xFF000000 + k frames to average (k 1..255); anything else E_INVALIDARG.
template <typename T>
int32_t PL_SetCalibrationStatus(Pipeline<T>& pipeline, int kind, int32_t status);
