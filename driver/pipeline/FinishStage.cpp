// FinishStage.cpp - vignetting, colour stage, histogram, level-range and curve tables of a picture.
#include "driver/pipeline/FinishStage.h"

#include "driver/core/Options.h"
#include "driver/pipeline/FrameStages.h"
#include "driver/pipeline/kernels/SimdScalar.h"
#include "driver/pipeline/kernels/TableOps.h"
#include "driver/pipeline/tone/ToneColour.h"
#include "driver/pipeline/tone/ToneLine.h"
#include "driver/pipeline/tone/ToneTables.h"

namespace {

template <typename T>
bool HasIsp(const Pipeline<T>& p) {
    return (p.modelInfo->flag & ModelFlag::kIsp) != 0;
}

template <typename T>
bool DeviceLevelRange(const Pipeline<T>& p) {
    return (p.modelInfo->flag & ModelFlag::kLevelRangeHardware) != 0;
}

// Whether the 16-bit colour stage runs the colour matrix: a matrix of the caller's, or hue or saturation away
// from neutral.
bool MatrixOn(const Pipeline<uint16_t>& p) {
    const PipelineSettings& s = p.settings;
    return p.matrixActive || s.hue != 0 || s.saturation != 128;
}

}  // namespace

template <typename T>
void ApplyCurve(Pipeline<T>& p, int width, int rows, T* frame, uint32_t band) {
    // When CachedCurve returns false, the plain table lookup below does the work instead.
    if (p.useIppLut && CachedCurve(p, width, rows, frame, band)) return;
    // The 8-bit pipeline asks for the 8-bit table whatever bitDepth says. Without a table the
    // picture stays unchanged.
    const auto* curve = static_cast<const T*>(PL_GetCurveTable(p, sizeof(T) == 1 ? 8 : p.bitDepth));
    if (!curve) return;
    if (p.comp >= 3) {
        zv::ToneOnly(curve, width, rows, frame, p.bitDepth, p.comp);
    } else {
        GreyTable(curve, p.bitDepth, width, rows, frame, p.comp);
    }
}

namespace {

void Colour8(Pipeline<uint8_t>& p, int width, int rows, uint8_t* frame) {
    const PipelineSettings& s = p.settings;
    auto kernel = p.bgr ? zv::ToneColor8Bgr : zv::ToneColor8Rgb;
    kernel(p.matrixActive, p.toneLut.data(), p.matrixTables.data(), width, rows, frame, s.contrast, s.gamma,
           s.hue, s.saturation, s.brightness, p.bitDepth, p.comp);
}

void Colour16(Pipeline<uint16_t>& p, int width, int rows, uint16_t* frame) {
    const PipelineSettings& s = p.settings;
    const bool matrix = MatrixOn(p);
    // Two tests give four cases. With contrast 0, gamma 100 and brightness 0 the tone table is
    // skipped; if saturation is then 140, the matrix runs alone. With hue and saturation neutral
    // too and no matrix of the caller's, the picture is not touched.
    if (!ToneActive(s)) {
        if (!matrix) return;
        auto kernel = p.bgr ? zv::Matrix16Bgr : zv::Matrix16Rgb;
        kernel(p.matrixTables.data(), width, rows, frame, p.bitDepth, p.comp);
        return;
    }
    if (!matrix) {
        zv::ToneOnly(p.toneLut.data(), width, rows, frame, p.bitDepth, p.comp);
        return;
    }
    auto kernel = p.bgr ? zv::MatrixLut16Bgr : zv::MatrixLut16Rgb;
    kernel(p.toneLut.data(), p.matrixTables.data(), width, rows, frame, p.bitDepth, p.comp);
}

}  // namespace

bool ToneActive(const PipelineSettings& s) {
    return s.contrast != 0 || s.gamma != 100 || s.brightness != 0;
}

template <typename T>
bool CurveInSoftware(const Pipeline<T>& p) {
    return p.modelInfo->curveCaps && (!HasIsp(p) || p.cpuLut);
}

template <typename T>
void ColourStage(Pipeline<T>& p, bool mono, int width, int rows, T* frame) {
    // Pictures with fewer than three samples a pixel pass through unchanged; FinishColour can
    // still count their histogram afterwards.
    if (p.comp < 3) return;
    const PipelineSettings& s = p.settings;
    const double* w[3] = {p.lumaCoef[0].data(), p.lumaCoef[1].data(), p.lumaCoef[2].data()};
    // The kernels for a model with a device processor are given no hue, saturation, contrast or
    // matrix, just the luma weights and the tone table. They take the mono flag themselves, so
    // this test has to come before the mono branch.
    if (HasIsp(p)) {
        if constexpr (sizeof(T) == 1) {
            auto kernel = p.bgr ? zv::ToneColorIsp8Bgr : zv::ToneColorIsp8Rgb;
            kernel(mono, p.cpuLut, width, rows, frame, w[0], w[1], w[2], p.toneLut.data(), p.bitDepth,
                   p.comp);
        } else {
            auto kernel = p.bgr ? zv::ToneColorIsp16Bgr : zv::ToneColorIsp16Rgb;
            kernel(mono, p.cpuLut, width, rows, frame, w[0], w[1], w[2], p.toneLut.data(), p.bitDepth,
                   p.comp);
        }
        return;
    }
    if (mono) {
        if constexpr (sizeof(T) == 1) {
            auto kernel = p.bgr ? zv::MonoLuma8Bgr : zv::MonoLuma8Rgb;
            kernel(s.hue, s.saturation, width, rows, frame, w[0], w[1], w[2], p.hueSatMatrix.data(),
                   p.toneLut.data(), p.bitDepth, p.comp);
        } else {
            auto kernel = p.bgr ? zv::MonoLuma16Bgr : zv::MonoLuma16Rgb;
            kernel(s.hue, s.saturation, width, rows, frame, w[0], w[1], w[2], p.hueSatMatrix.data(),
                   p.toneLut.data(), p.bitDepth, p.comp);
        }
        return;
    }
    if constexpr (sizeof(T) == 1) {
        Colour8(p, width, rows, frame);
    } else {
        Colour16(p, width, rows, frame);
    }
}

template <typename T>
uint8_t FinishColour(Pipeline<T>& p, bool mono, const int32_t* roi, int width, int rows, T* frame,
                     uint32_t band, uint32_t (*hist)[256]) {
    // The stop flag is read before each step, so a nonzero return can leave the rows with some
    // steps done and others not. The caller must not treat them as finished.
    if (uint8_t stop = p.interrupt.load()) return stop;
    if (!roi && p.settings.vignetEnable && !p.vignetMap.empty() && !p.vignetCurve.empty())
        VignetteBand(p, width, rows, frame);
    if (uint8_t stop = p.interrupt.load()) return stop;
    if (optPipelineMatrix) ColourStage(p, mono, width, rows, frame);
    if (uint8_t stop = p.interrupt.load()) return stop;
    // The histogram is counted after the colour stage but before the level range and the curve, so
    // those two do not alter the counts.
    if (p.histThisFrame) HistogramBand(p, mono, width, rows, frame, hist);
    return 0;
}

template <typename T>
uint8_t FinishTables(Pipeline<T>& p, bool mono, int width, int rows, T* frame, uint32_t band) {
    if (uint8_t stop = p.interrupt.load()) return stop;
    // A model that handles the level range in hardware skips it here, since a second pass would
    // stretch the samples twice.
    if (!DeviceLevelRange(p)) ApplyLevelRange(p, mono, width, rows, frame, band);
    if (uint8_t stop = p.interrupt.load()) return stop;
    if (CurveInSoftware(p)) ApplyCurve(p, width, rows, frame, band);
    return 0;
}

template <typename T>
uint8_t FinishBand(Pipeline<T>& p, bool mono, const int32_t* roi, int width, int rows, T* frame,
                   uint32_t band, uint32_t (*hist)[256]) {
    if (uint8_t stop = FinishColour(p, mono, roi, width, rows, frame, band, hist)) return stop;
    return FinishTables(p, mono, width, rows, frame, band);
}

bool FinishIsColourTo8(Pipeline<uint16_t>& p, const int32_t* roi) {
    const PipelineSettings& s = p.settings;
    // These tests mirror the steps of FinishColour and FinishTables. A step added there needs a
    // test here as well, or pictures taking the direct 8-bit route would lose it.
    const bool vignette = !roi && s.vignetEnable && !p.vignetMap.empty() && !p.vignetCurve.empty();
    const bool levels = !DeviceLevelRange(p) && LevelRangeActive(p, false);
    const bool curve = CurveInSoftware(p) && PL_GetCurveTable(p, p.bitDepth) != nullptr;
    const bool tone = ToneActive(s);
    // The tone table must have an entry for the largest sample. At 12 bits MaxSample is 4095, so a
    // table of 4095 entries is refused and one of 4096 is enough.
    if (!optPipelineMatrix || p.comp != 3 || HasIsp(p) || s.mono != 0 || !(tone || MatrixOn(p)) || vignette ||
        p.histThisFrame || levels || curve ||
        (tone && p.toneLut.size() <= zv::MaxSample<uint16_t>(p.bitDepth)))
        return false;
    if (!tone) return true;
    const int shift = zv::Rows16To8Shift(p.bitDepth);
    // The sizes are compared before the resize, because the entries it adds are 0 and would pass
    // as unchanged wherever the new entry is 0 too.
    bool changed = p.toneLut8.size() != p.toneLut.size();
    p.toneLut8.resize(p.toneLut.size());
    for (size_t v = 0; v < p.toneLut.size(); ++v) {
        // Folding the shift into the table lets one lookup give the 8-bit value, with no separate
        // reduction for each pixel.
        const auto entry = static_cast<uint8_t>(uint32_t{p.toneLut[v]} >> shift);
        changed = changed || p.toneLut8[v] != entry;
        p.toneLut8[v] = entry;
    }
    // The line is looked for again only when the table changed, not on every frame.
    if (changed) p.toneLine8 = zv::FitToneLine(p.toneLut8.data(), zv::MaxSample<uint16_t>(p.bitDepth));
    return true;
}

void FinishTo8(Pipeline<uint16_t>& p, int width, int rows, uint16_t* frame, uint8_t* out) {
    // toneLut8 and toneLine8 are the ones the last FinishIsColourTo8 call built, so that call has
    // to come first, under the same settings. A part that is not active is passed on as a null
    // table.
    if (p.interrupt.load() != 0) return;
    zv::MatrixTone16To8(p.bgr, ToneActive(p.settings) ? p.toneLut8.data() : nullptr, &p.toneLine8,
                        MatrixOn(p) ? p.matrixTables.data() : nullptr, width, rows, frame, out, p.bitDepth);
}

bool FinishTo8Line(const Pipeline<uint16_t>& p, zv::MatrixLineSetup& setup) {
    return zv::MatrixLineSetupFor(p.bgr, ToneActive(p.settings) ? p.toneLut8.data() : nullptr, &p.toneLine8,
                                  MatrixOn(p) ? p.matrixTables.data() : nullptr, p.bitDepth, setup);
}

void FinishPixelsTo8(const Pipeline<uint16_t>& p, int count, uint16_t* px, uint8_t* out) {
    // The choice of tables has to match FinishTo8Line: pixels of one row can come from this call
    // and from the demosaic's vector code, and a difference would show inside the row.
    zv::MatrixTonePixelsTo8(p.bgr, ToneActive(p.settings) ? p.toneLut8.data() : nullptr,
                            MatrixOn(p) ? p.matrixTables.data() : nullptr, count, px, out, p.bitDepth);
}

// The templates are defined in this .cpp, so both sample types are instantiated by hand. A
// template added to the header needs a line here, or callers elsewhere fail to link.
#define INSTANTIATE_FINISH(T)                                                                    \
    template uint8_t FinishColour<T>(Pipeline<T>&, bool, const int32_t*, int, int, T*, uint32_t, \
                                     uint32_t(*)[256]);                                          \
    template uint8_t FinishTables<T>(Pipeline<T>&, bool, int, int, T*, uint32_t);                \
    template uint8_t FinishBand<T>(Pipeline<T>&, bool, const int32_t*, int, int, T*, uint32_t,   \
                                   uint32_t(*)[256]);                                            \
    template void ColourStage<T>(Pipeline<T>&, bool, int, int, T*);                              \
    template bool CurveInSoftware<T>(const Pipeline<T>&);                                        \
    template void ApplyCurve<T>(Pipeline<T>&, int, int, T*, uint32_t);

INSTANTIATE_FINISH(uint8_t)
INSTANTIATE_FINISH(uint16_t)
