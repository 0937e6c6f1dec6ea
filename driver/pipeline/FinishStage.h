// FinishStage.h - the colour finishing of a demosaiced picture, whole or one band.
#pragma once

#include <cstdint>

#include "driver/pipeline/Pipeline.h"

// The colour finishing of a demosaiced picture, on the whole picture or on one band of it: vignetting,
// the colour stage (matrix with hue and saturation, tone table), the histogram count, then the
// level-range and curve tables. `band` selects the cached table operations (the frame thread uses
// workerCount) and `hist` the histogram arrays it counts into. Returns the interrupt value when a stop
// was asked for, else 0.
template <typename T>
uint8_t FinishColour(Pipeline<T>& pipeline, bool mono, const int32_t* roi, int width, int rows, T* frame,
                     uint32_t band, uint32_t (*hist)[256]);
template <typename T>
uint8_t FinishTables(Pipeline<T>& pipeline, bool mono, int width, int rows, T* frame, uint32_t band);
template <typename T>
uint8_t FinishBand(Pipeline<T>& pipeline, bool mono, const int32_t* roi, int width, int rows, T* frame,
                   uint32_t band, uint32_t (*hist)[256]);

// Whether the finishing of a 16-bit picture's rows is the colour matrix, the tone table or both, and nothing
// else (three samples a pixel, not mono, no device processor, vignetting, histogram count, level range or
// curve), so that FinishTo8 may write the caller's 8-bit picture row by row without the 16-bit one being
// finished. When the tone table is active, builds it reduced to 8 bits for FinishTo8.
bool FinishIsColourTo8(Pipeline<uint16_t>& pipeline, const int32_t* roi);

// The finishing FinishIsColourTo8 allowed on `rows` rows of the 16-bit picture, with the reduction to 8 bits
// into `out`: the same 8-bit picture as FinishBand then the reduction. Does nothing once a stop was asked
// for.
void FinishTo8(Pipeline<uint16_t>& pipeline, int width, int rows, uint16_t* frame, uint8_t* out);

// FinishTo8's colour matrix through a tone line set up for the demosaic's rows that finish their own pixels
// into 8 bits, and the plain FinishTo8 on `count` pixels of a row for the pixels they leave; false where
// FinishTo8 takes another form.
bool FinishTo8Line(const Pipeline<uint16_t>& pipeline, zv::MatrixLineSetup& setup);
void FinishPixelsTo8(const Pipeline<uint16_t>& pipeline, int count, uint16_t* px, uint8_t* out);

// The colour stage alone (matrix, hue, saturation, tone table), by the model's processor and the mono flag.
template <typename T>
void ColourStage(Pipeline<T>& pipeline, bool mono, int width, int rows, T* frame);

// Whether the model's curve table applies in software: curve support, and no device processor or cpuLut.
template <typename T>
bool CurveInSoftware(const Pipeline<T>& pipeline);

// The curve table of the pipeline's depth on the picture (cached with useIppLut), when there is one.
template <typename T>
void ApplyCurve(Pipeline<T>& pipeline, int width, int rows, T* frame, uint32_t band);

// Whether contrast, gamma or brightness is away from neutral.
bool ToneActive(const PipelineSettings& settings);
