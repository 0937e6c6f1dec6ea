// Stages the frame paths run whose arithmetic lives with calibration, balance, defects, vignetting,
// histograms, sharpening and the final output operations. Each works on the job's raw frame or
// picture by the job's shape.
#pragma once

#include <cstdint>

#include "driver/pipeline/FrameJob.h"
#include "driver/pipeline/calibration/DefectCache.h"

template <typename T>
void FlatFieldCapture(FrameJob<T>& job);
template <typename T>
void FlatFieldCorrect(FrameJob<T>& job);
template <typename T>
void DarkFieldCapture(FrameJob<T>& job);
// Subtracts the dark table and repairs the hot pixels found in the dark frame.
template <typename T>
void DarkFieldCorrect(FrameJob<T>& job);
template <typename T>
void FixedPatternCapture(FrameJob<T>& job);
template <typename T>
void FixedPatternCorrect(FrameJob<T>& job);

// Repairs the hot pixels found in the dark frame (after the dark-field subtraction of the RGB path).
template <typename T>
void RepairHotPixels(FrameJob<T>& job);
// Vignetting of a single synchronous frame: tables for its size built, applied and dropped.
template <typename T>
void VignetteFrame(FrameJob<T>& job);

// Measures the black-balance levels in the black-balance rectangle; false when the frame gives none.
template <typename T>
bool BlackBalanceMeasure(FrameJob<T>& job, int16_t levels[3]);
// When a white balance is due: measures the gains in the white-balance rectangle and reports them.
template <typename T>
void WhiteBalanceIfDue(FrameJob<T>& job);

// Vignetting correction of a picture band (no region, correction on, tables present).
template <typename T>
void VignetteBand(Pipeline<T>& p, int width, int rows, T* band);
// Counts the band's histogram into `hist` (4 x 256).
template <typename T>
void HistogramBand(Pipeline<T>& p, bool mono, int width, int rows, const T* band, uint32_t (*hist)[256]);
// Turns the frame's counts into the four float histograms the callback receives.
template <typename T>
void HistogramPublish(FrameJob<T>& job);
template <typename T>
void HistogramV2(FrameJob<T>& job);
// Threshold defect suppression: on the raw samples (monochrome) or the picture (colour).
template <typename T>
void ThresholdDefects(FrameJob<T>& job);
template <typename T>
void UnsharpMask(FrameJob<T>& job);
template <typename T>
void AeRectDisplay(FrameJob<T>& job);
// Mirroring, pseudo colour, negative, rotation and the output format, into out / out16; the caller holds
// the settings lock.
template <typename T>
void FinalOutput(FrameJob<T>& job);

// One step of the automatic-exposure controller; may change expoTime and gain, returns an event code.
template <typename T>
uint32_t AutoExposureStep(Pipeline<T>& p, const T* raw, const int32_t* roi, const void* stats);

// Prepares the slot's correction cache for the frame and repairs the listed defects by kind group.
template <typename T>
void CorrectDefects(Pipeline<T>& p, const DefectSource& source, int width, int height, T* raw,
                    const int32_t* roi);
