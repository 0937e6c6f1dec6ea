// FramePaths.cpp - runs a raw frame's stages in order for the Bayer, mono and RGB paths.
#include "driver/pipeline/FramePaths.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "driver/core/Log.h"
#include "driver/core/Options.h"
#include "driver/pipeline/ExposureSetters.h"
#include "driver/pipeline/FinishStage.h"
#include "driver/pipeline/FrameJob.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/FrameStages.h"
#include "driver/pipeline/PipelineHelpers.h"
#include "driver/pipeline/PixelKinds.h"
#include "driver/pipeline/RawStages.h"
#include "driver/pipeline/demosaic/Demosaic.h"
#include "driver/pipeline/kernels/SimdKernels.h"
#include "driver/pipeline/kernels/TableOps.h"
#include "driver/pipeline/tone/ToneColour.h"

namespace {

// Bit of histRequest that asks for a single frame; TakeHistogramRequest clears it and leaves the
// other bits alone.
constexpr uint32_t kHistOneShot = 1;
// Bit of settings.stageMask that switches the raw table on; RawTableApplies also needs the table
// itself.
constexpr uint8_t kStageRawTable = 4;

// Runs the steps of a path in order; once a stop is asked for, no further step runs.
template <typename T>
class Steps {
  public:
    explicit Steps(Pipeline<T>& p) : p_(p) {}

    template <typename F>
    Steps& Run(bool when, F&& stage) {
        // The first nonzero stop value is kept, so a path that has begun to stop stays stopped
        // even if the pipeline's flag is cleared meanwhile. In a chain of calls, `when` is
        // evaluated after the steps before it have run, so a condition may depend on what an
        // earlier step set.
        if (stopped_ == 0) stopped_ = p_.interrupt.load();
        if (stopped_ == 0 && when) stage();
        return *this;
    }

    // Runs the steps `group` adds while holding the settings lock. An option write changes settings and
    // rebuilds their tables under the same lock, so each group works from one consistent set. Steps that
    // call out (hooks, the caller's callbacks) stay outside: a callback may call back into the camera.
    template <typename F>
    Steps& Held(F&& group) {
        // The stop is checked before the lock is taken, so a stopping frame does not wait for an
        // option write. Steps inside the group still check it one by one through Run.
        if (stopped() != 0) return *this;
        std::lock_guard lock(p_.settingsLock);
        group(*this);
        return *this;
    }

    int32_t stopped() {
        if (stopped_ == 0) stopped_ = p_.interrupt.load();
        return stopped_;
    }

  private:
    Pipeline<T>& p_;
    int32_t stopped_ = 0;
};

template <typename T>
bool PathHasIsp(const Pipeline<T>& p) {
    return (p.modelInfo->flag & ModelFlag::kIsp) != 0;
}

template <typename T>
bool IsMonoModel(const Pipeline<T>& p) {
    return p.modelInfo->isMono();
}

template <typename T>
FrameJob<T> MakeJob(Pipeline<T>& p, FrameShape shape, T* raw, uint8_t* out, uint16_t* out16,
                    const int32_t* roi, uint32_t bin, bool still, uint32_t frameFlags) {
    int width = p.width;
    int height = p.height;
    uint8_t code = p.bayerCode;
    if (roi) {
        // The region's right and bottom edges are exclusive: {100, 50, 740, 530} gives 640 x 480.
        // The colour pattern is shifted by the origin, since a region starting on an odd column or
        // row begins with another colour of the 2 x 2 cell.
        width = roi[2] - roi[0];
        height = roi[3] - roi[1];
        code = zv::ShiftBayerPattern(code, roi[0], roi[1]);
    }
    if (bin > 1) {
        // Binned frames keep whole 2 x 2 cells.
        width = (width / static_cast<int>(bin)) & ~1;
        // Clearing the lowest bit makes the size even: 1023 rows binned by 3 give 341, then 340.
        // Factors 0 and 1 leave the size alone.
        height = (height / static_cast<int>(bin)) & ~1;
    }
    T* picture = reinterpret_cast<T*>(out);
    if constexpr (sizeof(T) == 2) {
        // A 16-bit pipeline builds its picture in the caller's 16-bit buffer if there is one, else
        // in interBuf. With neither, picture stays the caller's `out` itself, and ReduceTo8
        // recognises this by comparing the two pointers.
        if (out16) {
            picture = out16;
        } else if (out && !p.interBuf.empty()) {
            picture = p.interBuf.data();
        }
    }
    return FrameJob<T>{p, shape, raw, out, out16, picture, roi, bin, still, frameFlags, width, height, code};
}

template <typename T>
void ProcessHook(FrameJob<T>& job, uint32_t code) {
    Pipeline<T>& p = job.p;
    // No null test is made here: each caller checks processCallback first. The hook is handed the
    // raw samples with the job's size, after cropping and binning.
    p.processCallback(code, job.still, kFourccYyyy, job.width, job.height, job.raw, p.pixelKind,
                      p.processContext);
}

// The black offsets as samples: the 8-bit pipeline takes the low byte; a negative offset removes nothing.
template <typename T>
void BlackLevels(const PipelineSettings& s, T levels[3]) {
    // For the 8-bit pipeline an offset of 300 becomes 44, its low byte, and -5 becomes 0.
    for (int c = 0; c < 3; ++c)
        levels[c] = s.blackBalance[c] > 0 ? static_cast<T>(s.blackBalance[c]) : T{0};
}

bool AnyOffset(const PipelineSettings& s) {
    return s.blackBalance[0] || s.blackBalance[1] || s.blackBalance[2];
}

template <typename T>
bool WbTablesApply(const Pipeline<T>& p) {
    // On a model with a device processor the white balance tables are not applied in software.
    return optPipelineWB && !PathHasIsp(p) && p.wbLutActive;
}

template <typename T>
bool RawTableApplies(const Pipeline<T>& p) {
    return p.rawLut && (p.settings.stageMask & kStageRawTable);
}

template <typename T>
bool DarkCaptureTakes(const Pipeline<T>& p, uint32_t frameFlags) {
    // With darkFlaggedOnly set, a running dark capture passes over frames whose information record
    // lacks kFrameDarkUsable. Otherwise it takes whatever frame comes.
    return p.dfcCapture && (!p.darkFlaggedOnly || (frameFlags & kFrameDarkUsable));
}

template <typename T>
void RawTableStage(FrameJob<T>& job) {
    Pipeline<T>& p = job.p;
    if (p.useIppLut && CachedRawTable(p, job.width, job.height, job.raw)) return;
    const int width = job.width;
    PL_OverRows(p, width, job.height, [&](int first, int rows, uint32_t) {
        // Raw rows have no padding, so a piece is one run of width * rows samples starting at
        // first * width. Picture stages must step by RowPitch instead.
        RawTable(p.rawLut, p.bitDepth, static_cast<size_t>(width) * rows,
                 job.raw + static_cast<size_t>(first) * width);
    });
}

// The Bayer stages over row pieces: a piece starting on an odd row sees the pattern shifted by one row.
template <typename T>
void BlackSubtractRows(Pipeline<T>& p, uint8_t code, const T levels[3], int width, int height, T* raw) {
    PL_OverRows(p, width, height, [&](int first, int rows, uint32_t) {
        // The pattern is shifted by the piece's first row, so a piece starting at row 3 begins
        // with the other row of the 2 x 2 cell and one starting at row 4 with the same row as the
        // whole frame.
        RawBlackSubtract(zv::ShiftBayerPattern(code, 0, first), levels, width, rows,
                         raw + static_cast<size_t>(first) * width);
    });
}

template <typename T>
void ChannelTableRows(Pipeline<T>& p, uint8_t code, int width, int height, T* raw) {
    const T* t[3] = {p.wbLut[0].data(), p.wbLut[1].data(), p.wbLut[2].data()};
    PL_OverRows(p, width, height, [&](int first, int rows, uint32_t) {
        RawChannelTables(zv::ShiftBayerPattern(code, 0, first), t[0], t[1], t[2], width, rows,
                         raw + static_cast<size_t>(first) * width, p.useSimd, p.wbLine.data());
    });
}

// The picture stages over row pieces of a picture with `comp` samples per pixel.
template <typename T>
void RgbBlackSubtractRows(Pipeline<T>& p, const T levels[3], int width, int height, T* picture, int comp) {
    // Picture rows are padded, so pieces start at multiples of the pitch and not of width * comp.
    // Five 8-bit pixels of three samples hold 15 samples, but the next row starts at 16.
    const size_t pitch = zv::RowPitch<T>(width, comp);
    PL_OverRows(p, width, height, [&](int first, int rows, uint32_t) {
        RgbBlackSubtract(levels, width, rows, picture + pitch * first, comp, p.bgr);
    });
}

template <typename T>
void RgbChannelTableRows(Pipeline<T>& p, int width, int height, T* picture, int comp) {
    const size_t pitch = zv::RowPitch<T>(width, comp);
    const T* t[3] = {p.wbLut[0].data(), p.wbLut[1].data(), p.wbLut[2].data()};
    PL_OverRows(p, width, height, [&](int first, int rows, uint32_t) {
        RgbChannelTables(t[0], t[1], t[2], width, rows, picture + pitch * first, comp, p.bgr);
    });
}

// Whether the RGB path's picture stages go to the band workers.
bool RgbPictureInBands(const Pipeline8& p, int width, int height) {
    // Without workers, or at or below kBandedStagePixels, the frame thread does the stage alone.
    // RgbColourStage and RgbTableStage both ask here, so they split a picture by the same rule.
    return p.band.hasWorkers() &&
           static_cast<size_t>(width) * static_cast<size_t>(height) > kBandedStagePixels;
}

// The colour stage (vignetting, colour and tone, histogram counts) of an RGB picture, in bands when large.
void RgbColourStage(Pipeline8& p, bool mono, const int32_t* roi, int width, int height, uint8_t* picture) {
    if (!RgbPictureInBands(p, width, height)) {
        // The frame thread passes workerCount as its band number, which keeps it apart from the
        // numbers of the workers, and counts straight into histFrame.
        FinishColour(p, mono, roi, width, height, picture, p.band.workerCount(), p.histFrame);
        return;
    }
    // A band is handed just the start of its own rows. finishFrame gives the start of the whole
    // picture while the bands run and is cleared once they are done, so it must be set before the
    // dispatch.
    p.finishFrame = picture;
    PL_DispatchBands(p, picture, zv::RowPitch8(width, 3), static_cast<uint32_t>(height),
                     [&](uint8_t* start, uint32_t rows, uint32_t band, uint32_t(*hist)[256]) {
                         FinishColour(p, p.band.bandMono, roi, width, static_cast<int>(rows), start, band,
                                      hist);
                     });
    p.finishFrame = nullptr;
}

// Level range (every channel on its own: the RGB path never takes the grey level) and curve of an RGB
// picture, in bands when large.
void RgbTableStage(Pipeline8& p, int width, int height, uint8_t* picture) {
    if (!RgbPictureInBands(p, width, height)) {
        FinishTables(p, false, width, height, picture, p.band.workerCount());
        return;
    }
    // No histogram arrays are involved here: the counting was done in the colour stage, and the
    // histogram is delivered between the two stages.
    p.band.Dispatch(picture, zv::RowPitch8(width, 3), static_cast<uint32_t>(height), false,
                    [&](uint8_t* start, uint32_t rows, uint32_t band) {
                        FinishTables(p, false, width, static_cast<int>(rows), start, band);
                    });
}

template <typename T>
void BlackBalanceOnce(FrameJob<T>& job) {
    Pipeline<T>& p = job.p;
    // The request is cleared before the hook is called, so a new request made from inside the hook
    // is kept for the next frame.
    p.blackBalancePending = false;
    int16_t levels[3];
    // A failed measurement is still reported, as a null pointer, so the receiver hears about every
    // request that was measured.
    p.hooks.bbResult(BlackBalanceMeasure(job, levels) ? levels : nullptr);
}

// Takes this frame's histogram request; a one-shot request is consumed, a continuous one stays.
template <typename T>
void TakeHistogramRequest(Pipeline<T>& p) {
    // The flag is taken before the one-shot bit is cleared. A request of 1 counts this frame and
    // becomes 0; a request of 2 counts this frame and stays 2. The counters are zeroed because
    // counting adds to them.
    p.histThisFrame = p.histRequest != 0;
    p.histRequest &= ~kHistOneShot;
    if (p.histThisFrame) std::memset(p.histFrame, 0, sizeof p.histFrame);
}

template <typename T>
void DeliverHistogram(FrameJob<T>& job) {
    Pipeline<T>& p = job.p;
    HistogramPublish(job);
    // Cleared before the callback runs, so the frame no longer counts as having a histogram to
    // deliver. The frame paths call this outside the settings lock, because the callback may call
    // back into the camera.
    p.histThisFrame = false;
    // Read once: the program may remove the callback while a frame is counted.
    const auto callback = p.histCallback;
    if (callback) callback(p.histOut[0], p.histOut[1], p.histOut[2], p.histOut[3], p.histContext);
}

// The histogram-V2 stage, unless its rate limiter holds this frame back.
template <typename T>
void HistogramV2Limited(FrameJob<T>& job) {
    Pipeline<T>& p = job.p;
    // Without a limiter the stage runs for each frame that reaches it.
    if (!p.hist2Limiter || p.hist2Limiter->Hit()) HistogramV2(job);
}

// The corrections both raw paths share: captures and calibrations between the two process-hook calls.
template <typename T>
void RawCorrections(Steps<T>& steps, FrameJob<T>& job) {
    Pipeline<T>& p = job.p;
    // Each capture comes before the correction of its own kind, so it records samples that
    // correction has not yet changed. Later kinds do see the earlier corrections: a dark capture
    // works on a frame that has been flat-field corrected if that is on. Changing the order would
    // change what stored calibrations mean.
    steps.Run(p.processCallback != nullptr, [&] { ProcessHook(job, kHookBeforeCorrections); })
        .Run(p.ffcCapture, [&] { FlatFieldCapture(job); })
        .Run(p.ffcEnable && p.ffcLoaded, [&] { FlatFieldCorrect(job); })
        .Run(DarkCaptureTakes(p, job.frameFlags), [&] { DarkFieldCapture(job); })
        .Run(p.dfcEnable && p.dfcLoaded, [&] { DarkFieldCorrect(job); })
        .Run(p.fpncCapture, [&] { FixedPatternCapture(job); })
        .Run(p.fpncEnable && p.fpncLoaded, [&] { FixedPatternCorrect(job); })
        .Run(p.processCallback != nullptr, [&] { ProcessHook(job, kHookAfterCorrections); });
}

// Reduces a 16-bit picture to the caller's 8-bit one unless the output format keeps 16 bits.
template <typename T>
void ReduceTo8(FrameJob<T>& job, bool keep16) {
    if constexpr (sizeof(T) == 2) {
        Pipeline<T>& p = job.p;
        // Nothing is reduced when the output format keeps 16 bits, when there is no 8-bit buffer,
        // or when the picture was built in that buffer itself. In the last case source and target
        // would be the same memory.
        if (keep16 || !job.out || job.picture == reinterpret_cast<T*>(job.out)) return;
        if (!p.band.hasWorkers()) {
            zv::Rows16To8(job.picture, job.out, job.width, job.height, p.comp, p.bitDepth, p.useSimd);
            return;
        }
        // The two pitches differ and have to be computed apart. A grey row of 5 pixels takes 6
        // samples in the 16-bit picture but 8 bytes in the 8-bit one.
        const size_t pitch16 = zv::RowPitch16(job.width, p.comp);
        const size_t pitch8 = zv::RowPitch8(job.width, p.comp);
        p.band.DispatchRange(static_cast<uint32_t>(job.height), [&](uint32_t first, uint32_t n, uint32_t) {
            zv::Rows16To8(job.picture + first * pitch16, job.out + first * pitch8, job.width,
                          static_cast<int>(n), p.comp, p.bitDepth, p.useSimd);
        });
    }
}

template <typename T>
bool ThresholdDefectsRun(const Pipeline<T>& p, FrameShape shape) {
    // The mono path runs this filter on its raw samples before expanding them, so running it again
    // on the picture would filter twice.
    return !p.noThresholdDefect && shape != FrameShape::Mono;
}

// The stages after the histogram, to the caller's output; `reduced` when the 8-bit picture is made already.
template <typename T>
void PictureEnd(Steps<T>& held, FrameJob<T>& job, bool keep16, bool reduced) {
    Pipeline<T>& p = job.p;
    // The unsharp mask, the defect filter and the exposure rectangle work on the picture at the
    // pipeline's full depth, so they come before the reduction. FinalOutput comes after it,
    // because it mirrors, colours and rotates the 8-bit picture as well as a 16-bit one.
    held.Run(true, [&] { UnsharpMask(job); })
        .Run(ThresholdDefectsRun(p, job.shape), [&] { ThresholdDefects(job); })
        .Run(p.aeRectDisplay, [&] { AeRectDisplay(job); })
        .Run(!reduced, [&] { ReduceTo8(job, keep16); })
        .Run(true, [&] { FinalOutput(job); });
}

// Whether the 16-bit picture becomes the caller's 8-bit one straight after its finishing: nothing between
// them (unsharp mask, threshold defect filter, exposure rectangle) changes the 16-bit picture.
template <typename T>
bool ReduceAfterFinish(const FrameJob<T>& job, bool keep16) {
    const Pipeline<T>& p = job.p;
    const PipelineSettings& s = p.settings;
    // These tests must cover whatever PictureEnd runs before ReduceTo8. A stage added there that
    // changes the picture needs a test here, or its effect would be missing from the 8-bit output.
    // The first tests repeat those of ReduceTo8, and the strength formula is the one UnsharpMask
    // uses.
    return sizeof(T) == 2 && !keep16 && job.out && job.picture != reinterpret_cast<T*>(job.out) &&
           p.usmStrength * 128 / 100 == 0 &&
           (!ThresholdDefectsRun(p, job.shape) || (s.defectT1 == 0 && s.defectT2 == 0)) && !p.aeRectDisplay;
}

// Bilinear demosaic, finishing and, when `reduce`, the reduction to 8 bits, a few rows at a time while they
// are in the cache, instead of three passes over the whole picture. Gives the same picture as the passes:
// every stage works on its own rows.
template <typename T>
void DemosaicFinishInRuns(FrameJob<T>& job, bool reduce) {
    Pipeline<T>& p = job.p;
    const bool mono = p.settings.mono != 0;
    const size_t pitch8 = zv::RowPitch8(job.width, p.comp);
    // When the finishing is the colour matrix and tone table alone and nothing reads the 16-bit picture
    // afterwards (no 16-bit output, no second histogram), each row goes to the 8-bit picture as it is
    // finished.
    bool colourTo8 = false;
    // A caller's 16-bit buffer or a second-histogram callback rules the direct route out, since
    // both need the finished 16-bit samples, which this route does not produce.
    if constexpr (sizeof(T) == 2)
        colourTo8 = reduce && !job.out16 && !p.hist2Callback && FinishIsColourTo8(p, job.roi);
    // Where the finishing is the colour matrix through a tone line, the demosaic's vector rows compute it on
    // their pixels and write them straight into the 8-bit picture.
    zv::MatrixLineSetup line;
    // The struct keeps a pointer to `line`, which is filled in below. Both are locals that have to
    // live until DemosaicInRuns returns.
    RunsTo8 to8{&line, job.out, nullptr};
    bool rowsTo8 = false;
    if constexpr (sizeof(T) == 2) {
        // FinishTo8Line fills `line`, so it has to stand before the test of line.max in this
        // condition. When any part fails, to8 is not passed on and the rows go through FinishTo8
        // instead.
        rowsTo8 = colourTo8 && FinishTo8Line(p, line) && line.max < zv::kBilinearCellsTo8Limit;
        to8.pixels = [&p](uint16_t* px, uint8_t* to, int count) { FinishPixelsTo8(p, count, px, to); };
    }
    // Bands count into histograms of their own, so they need no lock among themselves. These are
    // cleared before the runs and added together after the last one; leaving out the clear would
    // carry over counts from an earlier frame.
    PL_ClearBandHistograms(p);
    p.finishFrame = job.picture;
    // Only the finishing reads the 16-bit rows on their way to the 8-bit picture: they stay in each thread's
    // own rows instead of a whole 16-bit picture written out to memory.
    DemosaicInRuns<T>(
        p, job.bayerCode, job.width, job.height, job.raw, job.picture,
        [&](int first, int rows, uint32_t band, T* at) {
            // `at` points to the rows to finish, which may lie in a thread's own buffer, so the
            // 8-bit position is worked out from the row number and not from `at`.
            uint8_t* at8 = job.out + pitch8 * static_cast<size_t>(first);
            if constexpr (sizeof(T) == 2) {
                if (colourTo8) {
                    FinishTo8(p, job.width, rows, at, at8);
                    return;
                }
            }
            // On a stop these rows are neither fully finished nor reduced. The path ends with a
            // nonzero result, so the picture does not count as complete.
            if (FinishBand(p, mono, job.roi, job.width, rows, at, band, PL_BandHistogram(p, band))) return;
            if constexpr (sizeof(T) == 2) {
                // The reduction follows at once on the same rows, while they are still in the
                // cache. PictureEnd is told through `reduced` not to do it again.
                if (reduce) zv::Rows16To8(at, at8, job.width, rows, p.comp, p.bitDepth, p.useSimd);
            }
        },
        colourTo8, rowsTo8 ? &to8 : nullptr);
    p.finishFrame = nullptr;
    PL_MergeBandHistograms(p);
}

template <typename T>
void Finish(FrameJob<T>& job) {
    Pipeline<T>& p = job.p;
    const bool mono = p.settings.mono != 0;
    // Without workers the whole picture is one band, number 0, counted straight into histFrame.
    if (!p.band.hasWorkers()) {
        FinishBand(p, mono, job.roi, job.width, job.height, job.picture, 0, p.histFrame);
        return;
    }
    // The dispatcher steps through the picture as bytes, so the pitch in samples is multiplied by
    // the sample size. Five 16-bit pixels of three samples have a pitch of 16 samples, which is 32
    // bytes.
    const size_t pitchBytes = zv::RowPitch<T>(job.width, p.comp) * sizeof(T);
    p.finishFrame = job.picture;
    PL_DispatchBands(p, reinterpret_cast<uint8_t*>(job.picture), pitchBytes,
                     static_cast<uint32_t>(job.height),
                     [&](uint8_t* start, uint32_t rows, uint32_t band, uint32_t(*hist)[256]) {
                         FinishBand(p, p.band.bandMono, job.roi, job.width, static_cast<int>(rows),
                                    reinterpret_cast<T*>(start), band, hist);
                     });
    p.finishFrame = nullptr;
}

template <typename T>
int32_t ProcessFrameT(Pipeline<T>& p, T* raw, uint8_t* out, uint16_t* out16, const int32_t* roi, uint32_t bin,
                      bool still, uint32_t frameFlags) {
    // The request is taken before any stage, because both the choice of route in FinishIsColourTo8
    // and the counting in FinishColour read histThisFrame.
    TakeHistogramRequest(p);
    FrameJob<T> job = MakeJob(p, FrameShape::Bayer, raw, out, out16, roi, bin, still, frameFlags);
    const PipelineSettings& s = p.settings;
    Steps<T> steps(p);
    RawCorrections(steps, job);
    uint8_t method = 0;
    steps.Run(p.blackBalancePending, [&] { BlackBalanceOnce(job); })
        .Held([&](Steps<T>& held) {
            // The black offset is removed before WhiteBalanceIfDue, so the balance is measured on
            // samples without it, and before the gain tables, which would otherwise act on the
            // offset as well.
            held.Run(!p.ispBlackBalance && AnyOffset(s), [&] {
                T levels[3];
                BlackLevels(s, levels);
                BlackSubtractRows(p, job.bayerCode, levels, job.width, job.height, raw);
            });
        })
        .Run(true, [&] { WhiteBalanceIfDue(job); })
        .Held([&](Steps<T>& held) {
            held.Run(WbTablesApply(p),
                     [&] { ChannelTableRows(p, job.bayerCode, job.width, job.height, raw); })
                .Run(RawTableApplies(p), [&] { RawTableStage(job); });
            // The demosaic method is copied while the lock is held. The whole-picture demosaic
            // runs after the lock is released and must not read a setting that an option write may
            // be changing.
            method = still ? s.stillDemosaic : s.videoDemosaic;
        });
    // Without an output buffer the frame ends here with its raw samples corrected in place. The
    // result is then 0 unless a stop was asked for.
    if (steps.stopped() || !out) return steps.stopped();

    const bool keep16 = p.outputFormat == kRgb48 || p.outputFormat == kRgb64;
    // Small-run processing and the separate passes give the same picture; this picks one for the
    // frame. Exactly one of the two branches below runs, and an early reduction can happen only in
    // runs.
    const bool inRuns = DemosaicRunsApply(p, method, job.width, job.height);
    const bool reduced = inRuns && ReduceAfterFinish(job, keep16);
    steps
        .Run(!inRuns,
             [&] {
                 // This pass runs without the settings lock, so option writes need not wait for
                 // it. In runs the demosaic is tied to the finishing and the lock is held for
                 // both.
                 DemosaicDispatch(p, still, job.bayerCode, method, job.width, job.height, raw, job.picture);
             })
        .Held([&](Steps<T>& held) {
            held.Run(inRuns, [&] { DemosaicFinishInRuns(job, reduced); }).Run(!inRuns, [&] { Finish(job); });
        })
        .Run(p.histThisFrame, [&] { DeliverHistogram(job); })
        .Run(p.hist2Callback != nullptr, [&] { HistogramV2Limited(job); })
        .Held([&](Steps<T>& held) { PictureEnd(held, job, keep16, reduced); });
    // 0 means the path ran to its end; otherwise this is the interrupt value that stopped it, and
    // the output may be half done.
    return steps.stopped();
}

template <typename T>
int32_t ProcessMonoT(Pipeline<T>& p, T* raw, uint8_t* out, uint16_t* out16, const int32_t* roi, uint32_t bin,
                     bool still, uint32_t frameFlags) {
    FrameJob<T> job = MakeJob(p, FrameShape::Mono, raw, out, out16, roi, bin, still, frameFlags);
    const PipelineSettings& s = p.settings;
    // Raw rows are unpadded, so the whole frame can be treated as one run of samples.
    const size_t samples = static_cast<size_t>(job.width) * job.height;
    Steps<T> steps(p);
    RawCorrections(steps, job);
    steps.Run(p.blackBalancePending, [&] { BlackBalanceOnce(job); }).Held([&](Steps<T>& held) {
        // A mono frame has one channel, so only the first offset matters here; the other two are
        // ignored.
        held.Run(!p.ispBlackBalance && s.blackBalance[0] != 0,
                 [&] {
                     T levels[3];
                     BlackLevels(s, levels);
                     if constexpr (sizeof(T) == 1) {
                         zv::SubtractLevel8(raw, samples, levels[0], p.useSimd);
                     } else {
                         zv::SubtractLevel16(raw, samples, levels[0], p.useSimd);
                     }
                 })
            .Run(RawTableApplies(p), [&] { RawTableStage(job); })
            .Run(!p.noThresholdDefect, [&] { ThresholdDefects(job); });
    });
    // The raw stages end here. The defect filter has already run, on single samples, which is why
    // PictureEnd leaves it out for this shape.
    if (steps.stopped() || !out) return steps.stopped();

    const bool deviceLevels = (p.modelInfo->flag & ModelFlag::kLevelRangeHardware) != 0;
    // A 16-bit grey format can be the output of a mono camera, so it counts as keeping 16 bits
    // here, which the Bayer path does not test for.
    const bool keep16 = p.outputFormat == kRgb48 || p.outputFormat == kGray16 || p.outputFormat == kRgb64;
    bool histNow = false;
    steps.Run(true, [&] { MonoExpand(p, still, job.width, job.height, raw, job.picture); })
        .Held([&](Steps<T>& held) {
            // With a device processor the tone table is left out unless cpuLut asks for it in
            // software. Neutral settings skip it altogether.
            const bool toneHere = (!PathHasIsp(p) || p.cpuLut) && ToneActive(s);
            held.Run(s.vignetEnable && !roi && !p.vignetMap.empty() && !p.vignetCurve.empty(),
                     [&] { VignetteBand(p, job.width, job.height, job.picture); })
                .Run(toneHere,
                     [&] { ApplyToneTable(p, job.width, job.height, job.picture, p.band.workerCount()); })
                .Run(p.histRequest != 0, [&] {
                    // The request is taken just before the count, not at the start as in the Bayer
                    // path. A frame that ends after the raw stages, or is stopped before this
                    // point, leaves a one-shot request for a later frame.
                    TakeHistogramRequest(p);
                    HistogramBand(p, true, job.width, job.height, job.picture, p.histFrame);
                    // Carries the news out of the locked group: the histogram is delivered in the
                    // next step, after the lock is released.
                    histNow = true;
                });
        })
        .Run(histNow, [&] { DeliverHistogram(job); })
        .Run(p.hist2Callback != nullptr, [&] { HistogramV2Limited(job); })
        .Held([&](Steps<T>& held) {
            // The level range follows the delivery of the histogram, so the callback gets counts
            // of the toned picture before its levels are stretched.
            held.Run(!deviceLevels, [&] {
                ApplyLevelRange(p, true, job.width, job.height, job.picture, p.band.workerCount());
            });
            PictureEnd(held, job, keep16, false);
        });
    return steps.stopped();
}

// Every channel sample v of a 3-sample picture becomes f(v, e), e the pixel's entry of the plane of its
// colour (red, green, blue planes; positions by byte order). Planes smaller than the frame change nothing.
template <typename V, typename F>
void PerChannelSample(bool bgr, const std::vector<V>& red, const std::vector<V>& green,
                      const std::vector<V>& blue, int width, int height, uint8_t* picture, F&& f) {
    // The planes are put in byte order: with bgr set, byte 0 of a pixel is blue and uses the blue
    // plane. Green is in the middle either way.
    const std::vector<V>* planes[3] = {bgr ? &blue : &red, &green, bgr ? &red : &blue};
    const size_t pixels = static_cast<size_t>(width) * height;
    // All three sizes are checked before the first sample is written, so a short plane cannot
    // leave the picture partly corrected.
    for (const auto* plane : planes)
        if (plane->size() < pixels) return;
    const size_t pitch = zv::RowPitch8(width, 3);
    for (int y = 0; y < height; ++y) {
        uint8_t* px = picture + pitch * y;
        for (int x = 0; x < width; ++x, px += 3) {
            // The planes have no row padding but the picture does. At width 5, the second row
            // starts at plane entry 5 and at picture byte 16.
            const size_t i = static_cast<size_t>(y) * width + x;
            for (int c = 0; c < 3; ++c)
                px[c] = f(px[c], (*planes[c])[i]);
        }
    }
}

// v x g >> 12, 255 when the product reaches 2^20.
void RgbFlatField(const Pipeline8& p, int width, int height, uint8_t* picture) {
    PerChannelSample(p.bgr, p.ffcGainR, p.ffcGainG, p.ffcGainB, width, height, picture,
                     [](uint8_t v, uint32_t g) {
                         // A gain of 4096 is 1.0. With 6144, which is 1.5, a sample of 100 gives
                         // 614400 >> 12 = 150, while 200 gives 1228800, past 2^20, and becomes
                         // 255. The 64-bit product cannot overflow for a 32-bit gain.
                         const uint64_t product = uint64_t{v} * g;
                         return product >= (1u << 20) ? uint8_t{255} : static_cast<uint8_t>(product >> 12);
                     });
}

// v - d when d is below v, else 0.
void RgbDarkField(const Pipeline8& p, int width, int height, uint8_t* picture) {
    PerChannelSample(p.bgr, p.dfcR, p.dfcG, p.dfcB, width, height, picture,
                     [](uint8_t v, uint8_t d) { return d < v ? static_cast<uint8_t>(v - d) : uint8_t{0}; });
}

}  // namespace

int32_t PL_ProcessFrame(Pipeline8& p, uint8_t* raw, uint8_t* out, const int32_t* roi, uint32_t bin,
                        bool still, uint32_t frameFlags) {
    // The 8-bit pipeline has no 16-bit picture, so that pointer is null and the picture is built
    // straight in `out`.
    return ProcessFrameT(p, raw, out, nullptr, roi, bin, still, frameFlags);
}

int32_t PL_ProcessFrame(Pipeline16& p, uint16_t* raw, uint8_t* out, uint16_t* out16, const int32_t* roi,
                        uint32_t bin, bool still, uint32_t frameFlags) {
    return ProcessFrameT(p, raw, out, out16, roi, bin, still, frameFlags);
}

int32_t PL_ProcessMono(Pipeline8& p, uint8_t* raw, uint8_t* out, const int32_t* roi, uint32_t bin, bool still,
                       uint32_t frameFlags) {
    return ProcessMonoT(p, raw, out, nullptr, roi, bin, still, frameFlags);
}

int32_t PL_ProcessMono(Pipeline16& p, uint16_t* raw, uint8_t* out, uint16_t* out16, const int32_t* roi,
                       uint32_t bin, bool still, uint32_t frameFlags) {
    return ProcessMonoT(p, raw, out, out16, roi, bin, still, frameFlags);
}

int32_t PL_ProcessRgbFrame(Pipeline8& p, uint8_t* out, const int32_t* roi, uint32_t bin, const uint8_t*,
                           uint32_t frameFlags) {
    // The frame arrives as a finished RGB picture in `out`, so there is no raw pointer and the
    // stages work in place. No demosaic is needed, and the process hooks are not called on this
    // path.
    FrameJob<uint8_t> job =
        MakeJob<uint8_t>(p, FrameShape::Rgb, nullptr, out, nullptr, roi, bin, false, frameFlags);
    const PipelineSettings& s = p.settings;
    const int w = job.width;
    const int h = job.height;
    Steps<uint8_t> steps(p);
    steps.Run(p.ffcCapture, [&] { FlatFieldCapture(job); })
        .Run(p.ffcEnable && p.ffcLoaded, [&] { RgbFlatField(p, w, h, out); })
        .Run(DarkCaptureTakes(p, frameFlags), [&] { DarkFieldCapture(job); })
        .Run(p.dfcEnable && p.dfcLoaded,
             [&] {
                 // The dark field is subtracted first, then the hot pixels are repaired from the
                 // samples it leaves.
                 RgbDarkField(p, w, h, out);
                 RepairHotPixels(job);
             })
        .Run(p.fpncCapture, [&] { FixedPatternCapture(job); })
        .Run(p.fpncEnable && p.fpncLoaded, [&] { FixedPatternCorrect(job); })
        .Run(p.blackBalancePending, [&] { BlackBalanceOnce(job); })
        .Held([&](Steps<uint8_t>& held) {
            held.Run(!p.ispBlackBalance && AnyOffset(s), [&] {
                uint8_t levels[3];
                BlackLevels(s, levels);
                RgbBlackSubtractRows(p, levels, w, h, out, 3);
            });
        })
        .Run(true, [&] { WhiteBalanceIfDue(job); })
        .Held([&](Steps<uint8_t>& held) {
            held.Run(WbTablesApply(p), [&] { RgbChannelTableRows(p, w, h, out, 3); })
                .Run(RawTableApplies(p),
                     [&] {
                         // With no raw samples on this path, the raw table is applied to the
                         // picture's three samples instead, so the pieces step by the padded
                         // pitch.
                         const size_t pitch = zv::RowPitch8(w, 3);
                         PL_OverRows(p, w, h, [&](int first, int rows, uint32_t) {
                             zv::ToneOnly(p.rawLut, w, rows, out + pitch * first, p.bitDepth, 3);
                         });
                     })
                .Run(true, [&] {
                    // Taken under the same lock as the counting that follows. The delivery step
                    // after this group reads histThisFrame only once the group has run, so it sees
                    // the value set here.
                    TakeHistogramRequest(p);
                    RgbColourStage(p, s.mono != 0, roi, w, h, out);
                });
        })
        .Run(p.histThisFrame, [&] { DeliverHistogram(job); })
        .Run(p.hist2Callback != nullptr, [&] { HistogramV2Limited(job); })
        .Held([&](Steps<uint8_t>& held) {
            // The tables wait until the histogram has been delivered, as the callback has to run
            // outside the lock. This is why the RGB finishing is split into a colour and a table
            // stage.
            held.Run(true, [&] { RgbTableStage(p, w, h, out); });
            PictureEnd(held, job, false, false);
        });
    return steps.stopped();
}

template <typename T>
bool PL_ProcessRgb(Pipeline<T>& p, T* raw, void* out, uint32_t bits, int width, int height) {
    // Runs the stages of a still picture once, without the Steps class, so no stop is looked for
    // between them here. No histogram, exposure step or calibration takes part.
    const PipelineSettings& s = p.settings;
    const PixelGroup group = PixelKindGroup(p.pixelKind);
    const bool rgbKind = group == PixelGroup::Rgb || group == PixelGroup::PackedYuv;
    const bool monoModel = IsMonoModel(p);
    const bool wide = bits == 48 || bits == 64;
    std::vector<T> work;
    if constexpr (sizeof(T) == 2) {
        const bool keep16 = p.outputFormat == kRgb48 || p.outputFormat == kGray16 || p.outputFormat == kRgb64;
        // An 8-bit result from a 16-bit pipeline needs a 16-bit working picture first. In the
        // other cases `work` stays empty, and that emptiness is what later decides whether a
        // reduction is due.
        if (!keep16 && !wide) work.resize(zv::RowPitch16(width, p.comp) * static_cast<size_t>(height));
    }
    T* picture = work.empty() ? static_cast<T*>(out) : work.data();
    // The job has no region, no binning and no frame flags. A mono model takes the Mono shape
    // whatever the pixel kind says.
    FrameJob<T> job{p,
                    monoModel ? FrameShape::Mono : (rgbKind ? FrameShape::Rgb : FrameShape::Bayer),
                    raw,
                    static_cast<uint8_t*>(out),
                    wide ? static_cast<uint16_t*>(out) : nullptr,
                    picture,
                    nullptr,
                    1,
                    true,
                    0,
                    width,
                    height,
                    p.bayerCode};
    if (p.processCallback) ProcessHook(job, kHookBeforeCorrections);
    uint8_t method = 0;
    {
        // Settings and their tables are read under the lock option writes take; the hooks run outside it.
        std::lock_guard lock(p.settingsLock);
        // The same order as in the frame paths: black offsets, then white balance tables, then the
        // raw table. RGB kinds are corrected in the picture, others in the raw samples.
        if (!p.ispBlackBalance && AnyOffset(s)) {
            T levels[3];
            BlackLevels(s, levels);
            if (rgbKind) {
                RgbBlackSubtract(levels, width, height, picture, p.comp, p.bgr);
            } else {
                RawBlackSubtract(p.bayerCode, levels, width, height, raw);
            }
        }
        if (WbTablesApply(p)) {
            const T* t[3] = {p.wbLut[0].data(), p.wbLut[1].data(), p.wbLut[2].data()};
            if (rgbKind) {
                RgbChannelTables(t[0], t[1], t[2], width, height, picture, p.comp, p.bgr);
            } else {
                RawChannelTables(p.bayerCode, t[0], t[1], t[2], width, height, raw, p.useSimd,
                                 p.wbLine.data());
            }
        }
        if (RawTableApplies(p)) RawTableStage(job);
        if (monoModel && !p.noThresholdDefect) ThresholdDefects(job);
        method = s.stillDemosaic;
    }
    // The expansion or demosaic runs between the two locked parts, using the method copied above,
    // so option writes are not held up by it.
    if (monoModel) {
        MonoExpand(p, true, width, height, raw, picture);
    } else if (!rgbKind) {
        DemosaicDispatch(p, true, p.bayerCode, method, width, height, raw, picture);
    }
    // The lock is taken again up to the return. Settings may have changed since the first part,
    // but the stages from here on see one consistent set.
    std::lock_guard lock(p.settingsLock);
    if (s.vignetEnable) VignetteFrame(job);
    if (!monoModel) {
        ColourStage(p, s.mono != 0, width, height, picture);
    } else if (ToneActive(s)) {
        ApplyToneTable(p, width, height, picture, p.band.workerCount());
    }
    if (!(p.modelInfo->flag & ModelFlag::kLevelRangeHardware))
        ApplyLevelRange(p, s.mono != 0, width, height, picture, p.band.workerCount());
    if (CurveInSoftware(p)) ApplyCurve(p, width, height, picture, p.band.workerCount());
    UnsharpMask(job);
    // Mono models had this filter on their raw samples above, so it is left out for them here.
    if (!monoModel && !p.noThresholdDefect) ThresholdDefects(job);
    if constexpr (sizeof(T) == 2) {
        if (!work.empty()) {
            zv::Rows16To8(work.data(), static_cast<uint8_t*>(out), width, height, p.comp, p.bitDepth,
                          p.useSimd);
            work.clear();
            // The samples in `work` are gone after the clear, so the job must point at the
            // caller's buffer before FinalOutput is given it.
            job.picture = static_cast<T*>(out);
        }
    }
    // Mirroring, pseudo colour, negative and rotation are applied to 24 and 48 bit results; other
    // depths are returned without them.
    if (bits == 24 || bits == 48) FinalOutput(job);
    return true;
}

template <typename T>
void PL_FixDefects(Pipeline<T>& p, const DefectSource& defects, int width, int height, T* raw,
                   const int32_t* roi) {
    // Both switches have to be on: the driver-wide option and the camera's own flag. A pixel kind
    // with no known group is left alone too, as its sample layout is not known.
    if (!optEnableDefect || !(p.settings.flags & PipelineFlag::kDefectCorrection)) return;
    if (PixelKindGroup(p.pixelKind) == PixelGroup::Unknown) return;
    CorrectDefects(p, defects, width, height, raw, roi);
}

template <typename T>
void PL_AutoExposure(Pipeline<T>& p, const T* raw, const int32_t* roi, const void* stats) {
    PipelineSettings& s = p.settings;
    // The exposure is held still while a flat-field, dark-field or fixed-pattern capture runs, so
    // that its frames are taken under the same conditions.
    if (!s.aeEnable || p.ffcCapture || p.dfcCapture || p.fpncCapture) return;
    // AutoExposureStep may change aeState, so the earlier value is kept to notice the moment it
    // returns to 0.
    const int32_t stateBefore = p.aeState;
    const uint32_t event = AutoExposureStep(p, raw, roi, stats);
    // The step writes its result into the settings, and comparing them with the last values sent
    // shows whether the device needs a call. PL_SetExpoTime writes both exposure fields alike, so
    // a time set by hand does not count as a change here.
    if (s.expoTime == p.lastExpo && s.gain == p.lastGain) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: idle, %u, %hu", "PL_AutoExposure", s.expoTime, s.gain);
        // On the frame where the state falls back to 0 with nothing to send, the skip count is set
        // to one less than the model's step: a step of 4 gives 3. Later idle frames leave the
        // count alone.
        if (p.aeState == 0 && stateBefore != 0)
            p.aeSkip = static_cast<int32_t>(p.modelInfo->autoExpoStep) - 1;
    } else {
        if (LogOn(LOGMASK_DEBUG))
            LogPrintf("%s: call, new = %u, %hu, old = %u, %hu", "PL_AutoExposure", s.expoTime, s.gain,
                      p.lastExpo, p.lastGain);
        p.aeSkip = 0;
        // The last values are stored before the hook is called, so the same result on the next
        // frame is taken as idle and not sent twice.
        p.lastExpo = s.expoTime;
        p.lastGain = s.gain;
        // The exposure part keeps the reached time; the real time goes with it and the gain, so the
        // parameter layer need not ask the pipeline back.
        p.hooks.expoBoth(s.expoTime, SetExpoTimeAntiFlicker(p, s.expoTime), s.gain);
    }
    // The event goes out after the new exposure and gain have been handed over, so its receiver
    // finds them already in place.
    if (event != 0) p.hooks.event(event);
}

// The frame functions above are plain overloads for the two pipelines. These three are templates
// defined in this .cpp, so they have to be instantiated for both sample types.
#define INSTANTIATE_FRAME_PATHS(T)                                                                   \
    template bool PL_ProcessRgb<T>(Pipeline<T>&, T*, void*, uint32_t, int, int);                     \
    template void PL_FixDefects<T>(Pipeline<T>&, const DefectSource&, int, int, T*, const int32_t*); \
    template void PL_AutoExposure<T>(Pipeline<T>&, const T*, const int32_t*, const void*);

INSTANTIATE_FRAME_PATHS(uint8_t)
INSTANTIATE_FRAME_PATHS(uint16_t)
