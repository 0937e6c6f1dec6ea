// Pipeline.h - the per-camera software image processor and the parameters it is built from.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "driver/core/LargeBlock.h"
#include "driver/core/ModelInfo.h"
#include "driver/pipeline/BandWorkers.h"
#include "driver/pipeline/HookSlots.h"
#include "driver/pipeline/PipelineSettings.h"
#include "driver/pipeline/TimeWindowCounter.h"
#include "driver/pipeline/calibration/DefectCache.h"
#include "driver/pipeline/demosaic/DemosaicMethods.h"
#include "driver/pipeline/kernels/AlignedBuffer.h"
#include "driver/pipeline/tone/ToneLine.h"

class CfgStore;
struct IppLutSpec;

// What the parameter layer hands to PL_New.
struct PipelineParams {
    uint8_t pixelKind = 0;
    uint8_t bayerCode = 0;
    uint32_t outputFormat = 0;
    bool multiThread = false;
    bool bgr = false;
    bool upsideDown = false;
    uint32_t resolutionIndex = 0;
    int32_t width = 0;  // after binning
    int32_t height = 0;

    // Device capability switches.
    bool ispBlackBalance = false;
    bool cpuLut = false;
    bool lutOption = false;
    bool aeOption = false;
    bool antiShutterCapable = false;
    bool darkFlaggedOnly = false;
    bool noThresholdDefect = false;

    int32_t initWbGain[3] = {256, 256, 256};
    double colorMatrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    uint32_t expoRange[3] = {};  // minimum, maximum, default (microseconds)

    const ModelInfo* model = nullptr;
    CfgStore* store = nullptr;
    // Values of the settings store the pipeline reads at construction.
    int32_t aeDefault = 0;
    bool tempTint = false;
    bool extendedMode = false;
    // Library options the pipeline reads at construction.
    int32_t maxGamma = 180;
    uint32_t histogramV2Rate = 0;

    const uint8_t* rawLut8 = nullptr;
    const uint16_t* rawLut16 = nullptr;
    const PipelineSettings* saved = nullptr;  // settings of the pipeline this one replaces, or a preset's
    HookSlots hooks;
};

using HistCallback = void (*)(const float* hist0, const float* hist1, const float* hist2, const float* hist3,
                              void* context);
// The full-depth histogram: counts (one plane, or red, green and blue planes of 2^bits bins), the bit
// depth with 0x8000 for a monochrome picture, context.
using Hist2Callback = void (*)(const uint32_t* counts, uint32_t flag, void* context);
// The caller's hook into the raw frame: (stage code, still, four-character code, width, height, raw
// samples it may change, pixel kind, context).
using ProcessCallback = void (*)(uint32_t code, uint32_t still, uint32_t fourcc, int32_t width,
                                 int32_t height, void* raw, uint32_t pixelKind, void* context);
// The caller's demosaic: (Bayer four-character code, width, height, raw, output picture, bit depth, context).
using DemosaicCallback = void (*)(uint32_t fourcc, int32_t width, int32_t height, const void* raw, void* out,
                                  uint32_t bitDepth, void* context);

// Per-camera software image processor over 8-bit or 16-bit samples.
template <typename T>
class Pipeline {
  public:
    static constexpr size_t kLevels = sizeof(T) == 1 ? 256 : 65536;
    static constexpr int kSpecGroups = 3;  // tone table, curve table, level and colour tables

    ~Pipeline();

    // Must stay the first member: the record is copied and embedded whole.
    PipelineSettings settings{};

    // Band workers and the stop request polled by every stage.
    BandWorkers band;
    std::atomic<uint8_t> interrupt{0};
    // Cached table operations: group g, band b (workers use their index, the frame thread workerCount).
    static constexpr uint32_t kBands = BandWorkers::kMaxWorkers + 1;
    std::array<std::shared_ptr<IppLutSpec>, kSpecGroups * kBands> cachedSpecs;
    std::shared_ptr<IppLutSpec>& CachedSpec(int group, uint32_t band) {
        return cachedSpecs[group * kBands + band];
    }
    HookSlots hooks;
    // Locks, always taken in this order.
    std::mutex settingsLock;
    std::mutex histLock;
    std::mutex ffcLock;
    std::mutex dfcLock;
    std::mutex fpncLock;

    // Creation parameters.
    uint8_t pixelKind = 0;
    uint8_t bitDepth = 8;
    uint8_t bayerCode = 0;
    uint32_t outputFormat = 0;
    uint8_t comp = 3;
    uint32_t resolutionIndex = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool bgr = false;
    uint8_t channelPos[16] = {};  // per Bayer code k, site (r, c): index 4k + 2c + r
    bool upsideDown = false;
    bool multiThread = false;
    const ModelInfo* modelInfo = nullptr;
    CfgStore* cfgStore = nullptr;
    bool tempTint = false;  // the store keeps white balance as temperature and tint
    int32_t aeDefault = 0;  // the store's automatic-exposure default
    int32_t maxGamma = 180;
    bool ispBlackBalance = false;
    bool cpuLut = false;
    bool lutOption = false;
    bool aeOption = false;
    bool antiShutterCapable = false;
    bool darkFlaggedOnly = false;
    bool noThresholdDefect = false;
    bool useSimd = false;
    bool useIpp = false;
    bool useIppLut = false;

    // Colour and white balance.
    double colorMatrix[9] = {};
    bool matrixActive = false;
    int32_t wbGain[3] = {};
    int32_t initWbGain[3] = {};
    bool wbLutActive = false;
    int32_t aeRectPx[4] = {};
    int32_t awbRectPx[4] = {};
    int32_t abbRectPx[4] = {};
    bool aeRectSet = false;
    bool awbRectSet = false;
    bool abbRectSet = false;
    bool awbOncePending = false;
    bool blackBalancePending = false;
    bool aeRectDisplay = false;
    bool pseudoActive = false;
    std::array<double, 9> hueSatMatrix{};
    std::array<int32_t, 9> matrixCoef{};
    std::vector<int32_t> matrixTables;  // nine tables of kLevels entries
    uint32_t awbStamp = 0;
    uint32_t aeRectBlink = 0;

    // Exposure and automatic-exposure bookkeeping.
    uint32_t expoMin = 0;
    uint32_t expoMax = 0;
    uint32_t expoDefault = 0;
    uint32_t aeExpoMin = 0;
    uint32_t aeExpoMax = 0;
    uint16_t aeGainMin = 0;
    uint16_t aeGainMax = 0;
    uint32_t lastExpo = 0;
    uint16_t lastGain = 0;
    int32_t aeSkip = 0;
    uint32_t aeThresholdNow = 0;
    int32_t aeState = 0;
    int32_t aeLastValue = 0;  // brightness at the last change of reference or status
    uint32_t aeStable = 0;    // 1 after a step found the brightness at the target
    struct AeReference {
        int32_t brightness;
        uint32_t time;
        int32_t gain;
    };
    AeReference aeRefs[4] = {};
    std::vector<uint32_t> aePeakCounts;  // counters of the peak-brightness measure

    // Unsharp mask.
    uint32_t usmStrength = 0;
    uint32_t usmRadius = 0;
    uint32_t usmThreshold = 0;

    // Calibration: flat field, dark field, fixed-pattern noise.
    bool ffcEnable = false, dfcEnable = false, fpncEnable = false;
    bool ffcLoaded = false, dfcLoaded = false, fpncLoaded = false;
    bool ffcCapture = false, dfcCapture = false, fpncCapture = false;
    uint8_t ffcFrames = 0, dfcFrames = 0, fpncFrames = 0;
    uint8_t ffcCount = 0, dfcCount = 0, fpncCount = 0;
    std::vector<uint32_t> ffcGain, ffcGainR, ffcGainG, ffcGainB;  // units of 1/4096
    std::vector<T> dfcTable, dfcR, dfcG, dfcB;
    std::vector<int32_t> fpncTable, fpncR, fpncG, fpncB;
    std::vector<uint32_t> ffcSum, dfcSum, fpncSum;

    // Defects: hot pixels found on dark frames (x, y pairs) and the prepared defect tables.
    std::shared_ptr<std::vector<uint16_t>> hotPixels;
    std::atomic<int32_t> hotPixelLock{0};
    DefectCacheEntry defectBanks[2][kDefectSlots];  // plain tables, shifted tables

    // Lookup tables.
    std::array<std::vector<T>, 3> wbLut;
    std::array<zv::ToneLine, 3> wbLine;  // 8-bit white-balance tables as arithmetic, where they are lines
    std::array<std::vector<double>, 3> lumaCoef;
    int32_t yTable[256] = {};
    // Every rebuild of a table raises its generation; cached table operations compare against them.
    std::vector<T> toneLut;         // 2^bitDepth entries
    std::vector<uint8_t> toneLut8;  // toneLut reduced to 8 bits, for a finish straight into 8 bits
    zv::ToneLine toneLine8;         // toneLut8 as arithmetic, when it is a straight line
    int32_t lutGeneration = 0;
    std::vector<uint16_t> toneMapLut;
    std::vector<uint8_t> toneMapLut8;
    int32_t toneLutGeneration = 0;
    std::array<std::vector<T>, 4> levelLut;
    std::vector<T> levelLutMono;
    int32_t levelLutGeneration = 0;
    std::vector<uint8_t> pseudoLut;
    std::vector<uint16_t> pseudoLut16;
    const uint8_t* curve8 = nullptr;  // owned by the parameter layer
    const uint16_t* curve16 = nullptr;
    const T* rawLut = nullptr;
    int32_t rawLutGeneration = 0;  // raised by whoever hands over a new raw table
    std::vector<int32_t> vignetMap;
    std::vector<double> vignetCurve;
    const void* finishFrame = nullptr;  // the picture being finished in bands: bands index the map from it
    std::shared_ptr<IppLutSpec> ippLutSpec;

    // Buffers.
    LargeVector<uint16_t> interBuf;
    std::vector<T> runRows;  // each band thread's rows of a demosaic run that only its finishing reads
    AlignedBuffer ippScratch1;
    AlignedBuffer ippScratch2;
    // Output-stage work areas, allocated on first use for the model's largest frame.
    AlignedBuffer rotateScratch;
    AlignedBuffer usmCopy;
    AlignedBuffer usmBlurred;
    AlignedBuffer usmWork;
    zv::AhdWork<T> ahdWork;
    uint32_t histFrame[4][256] = {};                            // counted by the frame thread
    uint32_t histBands[BandWorkers::kMaxWorkers][4][256] = {};  // one set per worker, summed after each frame
    float histOut[4][256] = {};

    // Callbacks of the application.
    HistCallback histCallback = nullptr;
    void* histContext = nullptr;
    uint32_t histRequest = 0;  // bit 0 one shot, bit 1 continuous
    bool histThisFrame = false;
    Hist2Callback hist2Callback = nullptr;
    void* hist2Context = nullptr;
    std::unique_ptr<TimeWindowCounter> hist2Limiter;
    ProcessCallback processCallback = nullptr;
    void* processContext = nullptr;
    uint8_t processingMode = 0;  // the caller's mode byte, kept for it
    DemosaicCallback demosaicCallback = nullptr;
    void* demosaicContext = nullptr;
};

using Pipeline8 = Pipeline<uint8_t>;
using Pipeline16 = Pipeline<uint16_t>;

// Builds a pipeline; null when the frame size is below 1 x 1.
template <typename T>
std::unique_ptr<Pipeline<T>> PL_New(const PipelineParams& params);

// Fills `target` with the default settings; also resets the pipeline's own AE tolerances.
template <typename T>
void PL_InitAeParams(Pipeline<T>& pipeline, PipelineSettings& target);

// Starts the band workers that `processors` (the processors the process may use) and the model allow;
// returns how many run.
template <typename T>
uint32_t PL_Start(Pipeline<T>& pipeline, uint32_t processors);

// Frames of more pixels than this run their whole-frame sample stages on the band workers; on smaller
// ones handing out the pieces costs more than it saves.
inline constexpr size_t kBandedStagePixels = size_t{1} << 20;

// Runs rows(first, count, band) over the rows 0..height - 1 of a frame: in pieces shared by the band workers
// and the frame thread when workers run and the frame is larger than kBandedStagePixels, else all at once
// on the calling thread as band workerCount. Pieces never overlap, so a stage that only changes its own
// rows comes out the same either way.
template <typename T, typename F>
void PL_OverRows(Pipeline<T>& pipeline, int width, int height, const F& rows) {
    if (width <= 0 || height <= 0) return;
    const uint32_t workers = pipeline.band.workerCount();
    if (workers == 0 || static_cast<size_t>(width) * static_cast<size_t>(height) <= kBandedStagePixels) {
        rows(0, height, workers);
        return;
    }
    pipeline.band.DispatchRange(static_cast<uint32_t>(height),
                                [&rows](uint32_t first, uint32_t n, uint32_t band) {
                                    rows(static_cast<int>(first), static_cast<int>(n), band);
                                });
}

// Runs `body` over the output frame in bands (in parallel when workers run); merges the workers'
// histograms into histFrame when this frame counts them. The body counts into the histogram set given.
using BandStage = std::function<void(uint8_t* start, uint32_t rows, uint32_t band, uint32_t (*hist)[256])>;
template <typename T>
void PL_DispatchBands(Pipeline<T>& pipeline, uint8_t* output, size_t rowPitch, uint32_t rows,
                      const BandStage& body);
// For a stage whose threads take pieces in turn (BandWorkers::DispatchRange): clears the workers' histogram
// sets before it when this frame counts them, and adds them into histFrame after it. Each thread counts into
// the set of its band, the frame thread (band workerCount) into histFrame.
template <typename T>
void PL_ClearBandHistograms(Pipeline<T>& pipeline);
template <typename T>
void PL_MergeBandHistograms(Pipeline<T>& pipeline);
template <typename T>
uint32_t (*PL_BandHistogram(Pipeline<T>& pipeline, uint32_t band))[256];

template <typename T>
void PL_Stop(Pipeline<T>* pipeline);

template <typename T>
void PL_Delete(std::unique_ptr<Pipeline<T>> pipeline);

template <typename T>
void PL_DefectClear(Pipeline<T>& pipeline);

// Sets the output byte order and the channel positions of each Bayer code.
template <typename T>
void PL_SetByteOrder(Pipeline<T>& pipeline, bool bgr);
