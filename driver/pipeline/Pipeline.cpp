// Pipeline.cpp - builds, starts, stops and frees a pipeline with its settings, tables and buffers.
#include "driver/pipeline/Pipeline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "driver/core/Log.h"
#include "driver/pipeline/PipelineCfg.h"
#include "driver/pipeline/PixelKinds.h"
#include "driver/pipeline/tone/HueSatTables.h"
#include "driver/pipeline/tone/ToneTables.h"

namespace {

// White balance words in temperature and tint form: the defaults of PL_InitAeParams when tempTint
// is set, and the values SanitizeSaved forces on mono models.
constexpr int32_t kDefaultTemperature = 6503;
constexpr int32_t kDefaultTint = 1000;
// Used by PL_New when extendedMode asks for the limiter but the parameters give a rate of 0.
constexpr uint32_t kDefaultHistogramV2Rate = 6;

bool IsIdentity(const double* m) {
    for (int i = 0; i < 9; ++i) {
        // Entries 0, 4 and 8 are the diagonal of the 3x3 matrix stored row after row.
        const double identity = (i % 4 == 0) ? 1.0 : 0.0;
        // The test is written as a negated <= so that a NaN entry, for which every comparison is
        // false, makes the matrix count as not identity. The tolerance is 2^-23, about 1.2e-7.
        if (!(std::fabs(m[i] - identity) <= 1.0 / (1 << 23))) return false;
    }
    return true;
}

// The middle fifth of the frame in each direction, as left, top, right, bottom. A 1000 x 500 frame
// gives 400, 200, 600, 300.
void DefaultPixelRect(int32_t* rect, int32_t width, int32_t height) {
    rect[0] = 2 * width / 5;
    rect[1] = 2 * height / 5;
    rect[2] = rect[0] + width / 5;
    rect[3] = rect[1] + height / 5;
}

void SetDefaultRect(int32_t* rect) {
    rect[0] = rect[1] = kRectDefaultLow;
    rect[2] = rect[3] = kRectDefaultHigh;
}

// Doubles from a stored record may be anything; a value that is not a number takes its default.
double ClampFinite(double v, double lo, double hi, double fallback) {
    // std::clamp would hand a NaN straight back, as it compares false with both limits. Infinities
    // also take the fallback, not the nearer limit.
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// Brings a stored settings record into the ranges the pipeline works with.
void SanitizeSaved(PipelineSettings& s, bool mono, bool tempTint, int32_t maxGamma) {
    s.aeTarget = std::clamp<uint8_t>(s.aeTarget, 16, 220);
    // Mono models get fixed neutral colour values whatever the record says, so a record saved from
    // a colour model cannot bring colour settings in.
    if (mono) {
        s.hue = 0;
        s.saturation = 128;
        s.brightness = 0;
        s.wbWord1 = kDefaultTemperature;
        s.wbWord2 = kDefaultTint;
        s.mono = 1;
    } else {
        s.hue = std::clamp(s.hue, -180, 180);
        s.saturation = std::clamp(s.saturation, 0, 255);
        s.brightness = std::clamp(s.brightness, -255, 255);
        // Without tempTint the words hold packed values, such as 128 | 128 << 16 = 8388736 from
        // PL_InitAeParams, which these limits would destroy.
        if (tempTint) {
            s.wbWord1 = std::clamp(s.wbWord1, 2000, 15000);
            s.wbWord2 = std::clamp(s.wbWord2, 200, 2500);
        }
    }
    s.contrast = std::clamp(s.contrast, -255, 255);
    // std::clamp needs its low limit to be no greater than the high one; the inner max keeps that
    // true for a maxGamma below 20, where gamma becomes 20.
    s.gamma = std::clamp(s.gamma, 20, std::max(20, maxGamma));
    s.vignetAmount = ClampFinite(s.vignetAmount, -100.0, 100.0, 0.0);
    s.vignetMidPoint = ClampFinite(s.vignetMidPoint, 0.0, 0.25, 0.125);
    // A rectangle that is empty or inverted in either direction is replaced as a whole.
    if (s.abbRect[0] >= s.abbRect[2] || s.abbRect[1] >= s.abbRect[3]) SetDefaultRect(s.abbRect);
}

// Sanitizes a copy before taking the lock, so the caller's record stays as it was and the lock is
// held only for the assignments. It reads modelInfo, tempTint and maxGamma, so CopyParams must
// have run.
template <typename T>
void InstallSaved(Pipeline<T>& p, const PipelineSettings& saved) {
    PipelineSettings copy = saved;
    SanitizeSaved(copy, p.modelInfo->isMono(), p.tempTint, p.maxGamma);
    std::lock_guard<std::mutex> lock(p.settingsLock);
    p.settings = copy;
    // The exposure state restarts from the installed record, replacing the model defaults that
    // InitExposureAndColour put there.
    p.lastExpo = copy.expoTime;
    p.lastGain = copy.gain;
    p.aeSkip = 0;
    p.aeState = 0;
    p.aeThresholdNow = copy.aeThreshold;
}

// Runs first in PL_New: the later steps read modelInfo, bitDepth, comp, width and height from the
// pipeline, not from the parameters.
template <typename T>
void CopyParams(Pipeline<T>& p, const PipelineParams& params) {
    p.hooks = params.hooks;
    // The flags are read once, so the three switches below come from the same value even if
    // another thread changes it meanwhile.
    const uint32_t flags = logFlags.load();
    p.useSimd = flags & USE_SIMD;
    p.useIpp = flags & USE_IPP;
    p.useIppLut = (flags & USE_IPP) && (flags & USE_IPP_LUT);
    p.modelInfo = params.model;
    p.cfgStore = params.store;
    p.tempTint = params.tempTint;
    p.aeDefault = params.aeDefault;
    p.maxGamma = params.maxGamma;
    p.pixelKind = params.pixelKind;
    // An 8-bit pipeline works at depth 8 whatever the pixel kind; a 16-bit one takes the depth of
    // the kind, which sets the size of toneLut in InitTables.
    p.bitDepth = sizeof(T) == 1 ? 8 : PixelKindBits(params.pixelKind);
    p.ispBlackBalance = params.ispBlackBalance;
    p.cpuLut = params.cpuLut;
    p.lutOption = params.lutOption;
    p.aeOption = params.aeOption;
    p.antiShutterCapable = params.antiShutterCapable;
    p.darkFlaggedOnly = params.darkFlaggedOnly;
    p.noThresholdDefect = params.noThresholdDefect;
    p.outputFormat = params.outputFormat;
    p.bayerCode = params.bayerCode;
    p.comp = OutputComponents(params.outputFormat);
    p.multiThread = params.multiThread;
    // Sets p.bgr together with the channelPos table derived from it, so the two agree.
    PL_SetByteOrder(p, params.bgr);
    p.upsideDown = params.upsideDown;
    p.resolutionIndex = params.resolutionIndex;
    p.width = params.width;
    p.height = params.height;
}

template <typename T>
void InitExposureAndColour(Pipeline<T>& p, const PipelineParams& params) {
    // The range arrives as minimum, maximum, default. The automatic exposure limits start out as
    // the full range of exposure and gain.
    p.expoMin = params.expoRange[0];
    p.expoMax = params.expoRange[1];
    p.expoDefault = params.expoRange[2];
    p.aeExpoMin = p.expoMin;
    p.aeExpoMax = p.expoMax;
    p.aeGainMin = p.modelInfo->gainMin;
    p.aeGainMax = p.modelInfo->gainMax;
    p.lastExpo = p.expoDefault;
    std::copy(std::begin(params.colorMatrix), std::end(params.colorMatrix), p.colorMatrix);
    p.matrixActive = !IsIdentity(p.colorMatrix);
    // These need the frame size that CopyParams stored.
    DefaultPixelRect(p.aeRectPx, p.width, p.height);
    DefaultPixelRect(p.awbRectPx, p.width, p.height);
    DefaultPixelRect(p.abbRectPx, p.width, p.height);
    std::copy(std::begin(params.initWbGain), std::end(params.initWbGain), p.initWbGain);
    p.wbGain[0] = p.wbGain[1] = p.wbGain[2] = 256;
    p.lastGain = p.modelInfo->gainDef;
    p.aeLastValue = -1;
    p.usmRadius = 2;
    p.usmThreshold = 0;
    if constexpr (sizeof(T) == 1) {
        p.rawLut = params.rawLut8;
    } else {
        p.rawLut = params.rawLut16;
    }
}

// Fills the white balance and tone tables with identity values, so a lookup before any real table
// is built returns its input. Needs bitDepth from CopyParams.
template <typename T>
void InitTables(Pipeline<T>& p) {
    constexpr size_t levels = Pipeline<T>::kLevels;
    for (auto& table : p.wbLut) {
        table.resize(levels);
        for (size_t v = 0; v < levels; ++v)
            table[v] = static_cast<T>(v);
    }
    // The weights sum to 1, so equal channels keep their value: 100, 100, 100 gives 29.9 + 58.7 +
    // 11.4 = 100. Storing the products per channel turns a luma sum into three lookups.
    const double weights[3] = {0.299, 0.587, 0.114};
    for (int c = 0; c < 3; ++c) {
        p.lumaCoef[c].resize(levels);
        for (size_t v = 0; v < levels; ++v)
            p.lumaCoef[c][v] = weights[c] * static_cast<double>(v);
    }
    // The cast drops the fraction towards zero and nothing is clamped, so entries leave the 8-bit
    // range at both ends: 0 gives -18, 16 gives 0 and 255 gives 278.
    for (int i = 0; i < 256; ++i)
        p.yTable[i] = static_cast<int32_t>((i - 16) * 1.164);
    // Sized by the bit depth, not by kLevels as wbLut is: a depth of 12 gives 4096 entries, so an
    // index must stay below 1 << bitDepth.
    p.toneLut.resize(size_t{1} << p.bitDepth);
    for (size_t v = 0; v < p.toneLut.size(); ++v)
        p.toneLut[v] = static_cast<T>(v);
}

// The tone-mapping table for the default flags, on models whose pipeline applies curves itself.
template <typename T>
void BuildInitialToneMap(Pipeline<T>& p) {
    const ModelInfo& model = *p.modelInfo;
    if (model.curveCaps && (!(model.flag & ModelFlag::kIsp) || p.cpuLut)) PL_UpdateDownscaleLut(p);
}

template <typename T>
void AllocateBuffers(Pipeline<T>& p) {
    const ModelInfo& model = *p.modelInfo;
    if constexpr (sizeof(T) == 2) {
        // A 16-bit pipeline needs the intermediate frame only when its output is not itself 16
        // bits per sample; gray 16 counts as such on mono models alone.
        const bool wideOutput = p.outputFormat == kRgb48 || p.outputFormat == kRgb64 ||
                                (p.outputFormat == kGray16 && model.isMono());
        if (!wideOutput) {
            // Samples per row rounded up to an even number, which keeps a row a multiple of 4
            // bytes: width 5 with 3 components is 15 samples, stored as 16.
            const size_t rowSamples = (static_cast<size_t>(p.width) * p.comp + 1) & ~size_t{1};
            p.interBuf.assign(rowSamples * p.height, 0);
        }
    }
    // Sized from the model's largest frame in both orientations, so the buffers do not depend on
    // the current size. For a 100 x 50 maximum the first takes the larger of 104 * 50 = 5200 and
    // 54 * 100 = 5400, times 4 samples.
    if (p.useIpp && !model.isMono()) {
        const size_t wm = model.maxWidth;
        const size_t hm = model.maxHeight;
        const size_t scale = sizeof(T);
        p.ippScratch1 = AlignedBuffer(std::max((wm + 4) * hm, (hm + 4) * wm) * 4 * scale, 256);
        p.ippScratch2 = AlignedBuffer((std::max(wm, hm) + 32) * 128 * scale, 256);
    }
}

template <typename T>
void LogConstruction(const Pipeline<T>& p) {
    if (!LogOn(LOGMASK_DEBUG)) return;
    LogPrintf(
        "%s: width = %d, height = %d, format = %s, bitdepth = %d, rgb = %u(%s), comp = %d, upsidedown = %d, "
        "simd = %d, ipp = %d, ipplut = %d, cpulut = %d",
        "PL_New", p.width, p.height, PixelKindName(p.pixelKind), p.bitDepth, p.outputFormat,
        OutputFormatName(p.outputFormat), p.comp, p.upsideDown, p.useSimd, p.useIpp, p.useIppLut, p.cpuLut);
}

}  // namespace

// Releases these objects in a fixed order before the members are destroyed in their own order; the
// cached specs go from last index to first.
template <typename T>
Pipeline<T>::~Pipeline() {
    hotPixels.reset();
    ippLutSpec.reset();
    hooks.Clear();
    for (int i = kSpecGroups * 4 - 1; i >= 0; --i)
        cachedSpecs[i].reset();
}

template <typename T>
void PL_SetByteOrder(Pipeline<T>& p, bool bgr) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: ColorBGR = %s", "PL_SetByteOrder", bgr ? "true" : "false");
    p.bgr = bgr;
    // Positions of the red, green and blue samples within an output pixel; green is in the middle
    // in both orders.
    const uint8_t r = bgr ? 2 : 0;
    const uint8_t g = 1;
    const uint8_t b = bgr ? 0 : 2;
    // Rows of each code's 2x2 cell as stored in memory: {row 0 col 0, row 0 col 1, row 1 col 0, row 1 col 1}.
    const uint8_t cells[4][4] = {{g, r, b, g}, {r, g, g, b}, {b, g, g, r}, {g, b, r, g}};
    // The cells are listed row by row but channelPos is filled column by column, at 4 * k + 2 *
    // col + row. Code 0 without bgr, {g, r, b, g}, becomes 1, 2, 0, 1; with bgr it becomes 1, 0,
    // 2, 1. Readers of the table must index it the same way.
    for (int k = 0; k < 4; ++k)
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 2; ++col)
                p.channelPos[4 * k + 2 * col + row] = cells[k][2 * row + col];
}

// Writes the model's default settings into s. It relies on aeDefault, tempTint, expoDefault and
// antiShutterCapable, so CopyParams and InitExposureAndColour come before it.
template <typename T>
void PL_InitAeParams(Pipeline<T>& p, PipelineSettings& s) {
    const ModelInfo& model = *p.modelInfo;
    // Clears the whole record first, so fields not named below return to their initial values;
    // PL_New therefore sets stageMask after this call.
    s = PipelineSettings{};
    s.vignetMidPoint = 0.125;
    s.vignetAmount = 0;
    s.aeTarget = 120;
    s.aeEnable = p.aeDefault;
    s.expoTime = p.expoDefault;
    s.gain = model.gainDef;
    if (p.tempTint) {
        s.wbWord1 = kDefaultTemperature;
        s.wbWord2 = kDefaultTint;
    } else {
        // Three values of 128: two packed into the low and high halves of the first word, the
        // third in the second word.
        s.wbWord1 = 128 | (128 << 16);
        s.wbWord2 = 128;
    }
    s.saturation = 128;
    s.gamma = 100;
    s.mono = model.isMono() ? 1 : 0;
    // Policy 1 is chosen only where the model has a gain range to work with; equal limits give 0.
    s.aePolicy = model.gainMax > model.gainMin ? 1 : 0;
    s.aeThreshold = 5;
    SetDefaultRect(s.aeRect);
    SetDefaultRect(s.awbRect);
    SetDefaultRect(s.abbRect);
    s.lightFrequency = 2;
    // Bits 0 and 1 of defCg map to separate flags, so a model may start with neither, one or both.
    if (model.flag & ModelFlag::kCg) {
        if (model.defCg & 1) s.flags |= PipelineFlag::kCgLow;
        if (model.defCg & 2) s.flags |= PipelineFlag::kCgHigh;
    }
    if ((model.flag & ModelFlag::kLowNoise) && model.defLowNoise) s.flags |= PipelineFlag::kLowNoise;
    s.flags |= PipelineFlag::kToneMap2 | PipelineFlag::kDefectCorrection;
    std::fill(std::begin(s.levelLow), std::end(s.levelLow), 0);
    std::fill(std::begin(s.levelHigh), std::end(s.levelHigh), 255);
    if (p.antiShutterCapable) s.antiShutter = model.defAntiShutter;
    // These two go to the pipeline, not through s. The reset of s comes earlier, so the trigger
    // survives when s is p.settings, as it is in PL_New.
    p.aeThresholdNow = 5;
    p.settings.aeThldTrigger = 5;
}

// Returns null for a frame size below 1 or a missing model. The steps follow their dependencies:
// parameters, exposure, default settings, tables and buffers, then the saved or stored settings
// laid over the defaults.
template <typename T>
std::unique_ptr<Pipeline<T>> PL_New(const PipelineParams& params) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: ColorBGR = %s", "PL_New", params.bgr ? "true" : "false");
    if (params.width < 1 || params.height < 1 || !params.model) return nullptr;

    auto p = std::make_unique<Pipeline<T>>();
    CopyParams(*p, params);
    InitExposureAndColour(*p, params);
    PL_InitAeParams(*p, p->settings);
    p->settings.stageMask = 0xFF;
    InitTables(*p);
    AllocateBuffers(*p);
    BuildInitialToneMap(*p);
    // A record passed in the parameters takes precedence; PL_LoadCfg is called only without one.
    if (params.saved)
        InstallSaved(*p, *params.saved);
    else
        PL_LoadCfg(*p);
    // The first frame finds the colour tables of the settings in force.
    BuildHueSatTables(*p);
    // The limiter exists only when a rate or extended mode is requested, so hist2Limiter may be
    // null. A rate of 0 with extendedMode set gives 6.
    if (params.histogramV2Rate != 0 || params.extendedMode) {
        p->hist2Limiter = std::make_unique<TimeWindowCounter>();
        p->hist2Limiter->SetLimit(params.histogramV2Rate ? params.histogramV2Rate : kDefaultHistogramV2Rate);
    }
    LogConstruction(*p);
    return p;
}

template <typename T>
uint32_t PL_Start(Pipeline<T>& p, uint32_t processors) {
    const uint64_t flag = p.modelInfo->flag;
    // Mono and ISP models, and pipelines without multiThread, return before any worker is started.
    if ((flag & (ModelFlag::kMono | ModelFlag::kIsp)) || !p.multiThread) return 0;
    const uint32_t count = BandWorkers::CountFor(processors);
    // Workers kept from the last start serve again unless the processors allowed changed meanwhile.
    if (p.band.running() && p.band.workerCount() != count) p.band.Stop();
    if (count == 0) return 0;
    return p.band.Start(count);
}

// Runs the body over the bands with one histogram per worker, so workers count without locking
// each other out. The merge at the end relies on Dispatch having finished every band.
template <typename T>
void PL_DispatchBands(Pipeline<T>& p, uint8_t* output, size_t rowPitch, uint32_t rows,
                      const BandStage& body) {
    const bool counting = p.histThisFrame;
    const uint32_t workers = p.band.workerCount();
    p.band.Dispatch(output, rowPitch, rows, p.settings.mono != 0,
                    [&](uint8_t* start, uint32_t bandRows, uint32_t index) {
                        // The band numbered just past the workers counts straight into the frame
                        // histogram: with 3 workers, bands 0 to 2 use histBands and band 3 uses
                        // histFrame.
                        if (index == workers) {
                            body(start, bandRows, index, p.histFrame);
                            return;
                        }
                        // Each band clears its own table before counting, or the previous frame's
                        // counts would be merged again.
                        if (counting) std::memset(p.histBands[index], 0, sizeof p.histBands[index]);
                        body(start, bandRows, index, p.histBands[index]);
                    });
    PL_MergeBandHistograms(p);
}

// For bands run without PL_DispatchBands, which clears the tables itself: clear here, count into
// the tables PL_BandHistogram gives, then merge.
template <typename T>
void PL_ClearBandHistograms(Pipeline<T>& p) {
    if (!p.histThisFrame) return;
    for (uint32_t w = 0; w < p.band.workerCount(); ++w)
        std::memset(p.histBands[w], 0, sizeof p.histBands[w]);
}

// Adds the workers' tables to the frame histogram under histLock. The tables are not cleared
// afterwards, so a second merge for the same frame would count them twice.
template <typename T>
void PL_MergeBandHistograms(Pipeline<T>& p) {
    const uint32_t workers = p.band.workerCount();
    if (!p.histThisFrame || workers == 0) return;
    std::lock_guard<std::mutex> lock(p.histLock);
    for (uint32_t w = 0; w < workers; ++w)
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < 256; ++i)
                p.histFrame[c][i] += p.histBands[w][c][i];
}

// Returns a pointer to rows of 256 counters, one row per channel. Without workers even band 0 gets
// histFrame, which is why the merge then has nothing to do.
template <typename T>
uint32_t (*PL_BandHistogram(Pipeline<T>& p, uint32_t band))[256] {
    return band < p.band.workerCount() ? p.histBands[band] : p.histFrame;
}

template <typename T>
void PL_Stop(Pipeline<T>* p) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "PL_Stop");
    if (!p) return;
    // The band workers stay, asleep, for the next start: starting and joining them at every stop and
    // start made each pair cost milliseconds. They end with the pipeline.
    for (auto& spec : p->cachedSpecs)
        spec.reset();
}

template <typename T>
void PL_DefectClear(Pipeline<T>& p) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "PL_DefectClear");
    for (auto& bank : p.defectBanks)
        for (DefectCacheEntry& entry : bank)
            entry = DefectCacheEntry{};
}

// Takes ownership, so the pipeline is destroyed when the parameter goes. The workers are stopped
// first, so none is running while the cached specs and defect entries are released.
template <typename T>
void PL_Delete(std::unique_ptr<Pipeline<T>> p) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "PL_Delete");
    if (!p) return;
    p->band.Stop();
    PL_Stop(p.get());
    PL_DefectClear(*p);
}

// The templates are defined in this source file, so other sources can link only to the instances
// listed here. A new PL_ function used elsewhere needs its own line, with exactly matching
// parameters.
#define INSTANTIATE_PIPELINE(T)                                                                    \
    template class Pipeline<T>;                                                                    \
    template std::unique_ptr<Pipeline<T>> PL_New<T>(const PipelineParams&);                        \
    template void PL_InitAeParams<T>(Pipeline<T>&, PipelineSettings&);                             \
    template uint32_t PL_Start<T>(Pipeline<T>&, uint32_t);                                         \
    template void PL_DispatchBands<T>(Pipeline<T>&, uint8_t*, size_t, uint32_t, const BandStage&); \
    template void PL_ClearBandHistograms<T>(Pipeline<T>&);                                         \
    template void PL_MergeBandHistograms<T>(Pipeline<T>&);                                         \
    template uint32_t(*PL_BandHistogram<T>(Pipeline<T>&, uint32_t))[256];                          \
    template void PL_Stop<T>(Pipeline<T>*);                                                        \
    template void PL_Delete<T>(std::unique_ptr<Pipeline<T>>);                                      \
    template void PL_DefectClear<T>(Pipeline<T>&);                                                 \
    template void PL_SetByteOrder<T>(Pipeline<T>&, bool);

INSTANTIATE_PIPELINE(uint8_t)
INSTANTIATE_PIPELINE(uint16_t)
