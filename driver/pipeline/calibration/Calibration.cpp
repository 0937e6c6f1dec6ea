// Flat-field, dark-field and fixed-pattern calibration: frames accumulated into sums, the tables built from
// them, and the corrections of raw, monochrome and RGB frames.
#include "driver/pipeline/calibration/Calibration.h"

#include <algorithm>
#include <mutex>

#include "driver/pipeline/FrameJob.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/FrameStages.h"
#include "driver/pipeline/calibration/CalibrationBuild.h"
#include "driver/pipeline/calibration/DefectCorrection.h"
#include "driver/pipeline/kernels/RawConversions.h"
#include "driver/pipeline/kernels/SimdKernels.h"

namespace {

// Sums the samples of successive frames per calibration kind, turns the sums into correction
// tables once enough frames are in, and applies those tables to later frames. PL_CalibrationOnce
// arms a capture, the capture stages feed Accumulate one frame at a time, and the last frame
// builds the table; PL_SetCalibrationStatus then enables it. Sums, counters and flags live in the
// Pipeline, and a lock for each kind guards them between the capture stages and the PL_ calls. RGB
// tables are kept as three colour planes, other tables as one entry per raw sample.
enum class CalKind { Flat, Dark, Pattern };

// Colour of each sample of the frame: 0..2 by byte position for RGB, the Bayer site's output position for
// raw colour frames, 0 for monochrome ones.
template <typename T>
int CalChannel(const FrameJob<T>& job, size_t i) {
    // For RGB this is the position in the pixel, not the colour: position 0 is blue when the
    // picture is BGR. SplitRgbPlanes later maps positions to colours.
    if (job.shape == FrameShape::Rgb) return static_cast<int>(i % 3);
    if (job.shape == FrameShape::Mono) return 0;
    const int x = static_cast<int>(i % static_cast<size_t>(job.width));
    const int y = static_cast<int>(i / static_cast<size_t>(job.width));
    // Each Bayer code owns four entries, ordered by column parity, then row parity: code 1 at x =
    // 3, y = 2 reads entry 4 + 2 + 0 = 6.
    return job.p.channelPos[4 * (job.bayerCode & 3) + 2 * (x & 1) + (y & 1)];
}

// The frame's samples as the sums see them: raw rows of exactly width samples, or the first three
// samples of every RGB pixel.
template <typename T, typename F>
void ForEachCalSample(FrameJob<T>& job, F&& f) {
    if (job.shape != FrameShape::Rgb) {
        const size_t n = static_cast<size_t>(job.width) * job.height;
        for (size_t i = 0; i < n; ++i)
            f(i, job.raw[i]);
        return;
    }
    const int comp = job.p.comp;
    // The picture is read with its padded pitch and comp samples a pixel, but the index handed to
    // f is packed, three a pixel: at width 640, y = 1, x = 2, c = 1 gives 642 * 3 + 1 = 1927.
    // Padding and a fourth sample therefore never enter the sums.
    const size_t pitch = zv::RowPitch8(job.width, comp);
    auto* picture = reinterpret_cast<T*>(job.out);
    for (int y = 0; y < job.height; ++y)
        for (int x = 0; x < job.width; ++x)
            for (int c = 0; c < 3; ++c)
                f((static_cast<size_t>(y) * job.width + x) * 3 + c,
                  picture[y * pitch + static_cast<size_t>(x) * comp + c]);
}

template <typename T>
size_t CalSampleCount(const FrameJob<T>& job) {
    return static_cast<size_t>(job.width) * job.height * (job.shape == FrameShape::Rgb ? 3 : 1);
}

// Per-channel means of the sums (summed over frames); false when a channel saw no light.
template <typename T>
bool ChannelMeans(const FrameJob<T>& job, const std::vector<uint32_t>& sum, double means[3]) {
    // Totals are doubles because a whole frame of 32-bit sums can exceed 32 bits.
    double total[3] = {};
    size_t count[3] = {};
    for (size_t i = 0; i < sum.size(); ++i) {
        const int c = CalChannel(job, i);
        total[c] += sum[i];
        ++count[c];
    }
    for (int c = 0; c < 3; ++c) {
        // A channel without samples, such as 1 and 2 of a monochrome frame, is no failure and gets
        // mean 0; only a channel that has samples which are all zero stops the build.
        if (count[c] != 0 && total[c] == 0) return false;
        means[c] = count[c] ? total[c] / static_cast<double>(count[c]) : 0;
    }
    return true;
}

// Splits a per-sample table of an RGB frame into its red, green and blue planes (byte order by bgr).
template <typename V, typename S>
void SplitRgbPlanes(bool bgr, const std::vector<S>& all, std::vector<V>& red, std::vector<V>& green,
                    std::vector<V>& blue) {
    const size_t pixels = all.size() / 3;
    // Indexed by position in the pixel, so with bgr entries 0, 3, 6 of the table go to blue and 2,
    // 5, 8 to red. FixedPatternCorrect must pick its planes in the same order.
    std::vector<V>* planes[3] = {bgr ? &blue : &red, &green, bgr ? &red : &blue};
    for (int c = 0; c < 3; ++c) {
        planes[c]->resize(pixels);
        for (size_t i = 0; i < pixels; ++i)
            (*planes[c])[i] = static_cast<V>(all[3 * i + c]);
    }
}

template <typename T>
void BuildFlat(FrameJob<T>& job) {
    Pipeline<T>& p = job.p;
    // The largest gain whose product with a full-scale sample still fits 32 bits: at 12 bits the
    // cap is 0xFFFFF, and 4095 * 0xFFFFF = 4293914625 stays below 2^32. RGB samples count as 8
    // bits.
    const uint32_t cap = job.shape == FrameShape::Rgb ? 0xFFFFFFFFu >> 8 : 0xFFFFFFFFu >> p.bitDepth;
    std::vector<uint32_t> gain;
    // On failure the earlier table and its loaded flag stay as they were.
    if (!BuildFlatGains(
            p.ffcSum, [&job](size_t i) { return CalChannel(job, i); }, cap, gain))
        return;
    if (job.shape == FrameShape::Rgb) {
        SplitRgbPlanes(p.bgr, gain, p.ffcGainR, p.ffcGainG, p.ffcGainB);
    } else {
        p.ffcGain = std::move(gain);
    }
    p.ffcLoaded = true;
}

template <typename T>
void BuildDark(FrameJob<T>& job, uint32_t frames) {
    Pipeline<T>& p = job.p;
    if (job.shape == FrameShape::Rgb) {
        std::vector<uint8_t> mean(p.dfcSum.size());
        for (size_t i = 0; i < mean.size(); ++i)
            mean[i] = static_cast<uint8_t>(p.dfcSum[i] / frames);
        if constexpr (sizeof(T) == 1) SplitRgbPlanes(p.bgr, mean, p.dfcR, p.dfcG, p.dfcB);
        p.dfcLoaded = true;
        return;
    }
    // One mean per raw sample, fraction dropped: a sum of 100 over 3 frames gives 33. Accumulate
    // passes at least 1 for frames, so the division is defined.
    p.dfcTable.resize(p.dfcSum.size());
    for (size_t i = 0; i < p.dfcSum.size(); ++i)
        p.dfcTable[i] = static_cast<T>(p.dfcSum[i] / frames);
    p.dfcLoaded = true;
    PL_FindHotPixels(p, job.width, job.height, job.bayerCode);
}

template <typename T>
void BuildPattern(FrameJob<T>& job, uint32_t frames) {
    Pipeline<T>& p = job.p;
    double means[3];
    if (!ChannelMeans(job, p.fpncSum, means)) return;
    std::vector<int32_t> offset(p.fpncSum.size());
    // How far the sample's average lies from its channel's average, cut towards zero. Over 4
    // frames, a sum of 410 against a channel mean of 400 gives 102.5 - 100 = 2.5, stored as 2; a
    // sum of 390 gives -2. Signed entries let the correction brighten as well as darken.
    for (size_t i = 0; i < offset.size(); ++i)
        offset[i] = static_cast<int32_t>(static_cast<double>(p.fpncSum[i]) / frames -
                                         means[CalChannel(job, i)] / frames);
    if (job.shape == FrameShape::Rgb) {
        SplitRgbPlanes(p.bgr, offset, p.fpncR, p.fpncG, p.fpncB);
    } else {
        p.fpncTable = std::move(offset);
    }
    p.fpncLoaded = true;
}

// Shared by the three capture stages; kind selects which lock, sums, counters and hook are used.
// The table is built on the thread that delivers the last frame, with the lock held, so a status
// query waits until the build ends.
template <typename T>
void Accumulate(FrameJob<T>& job, CalKind kind) {
    Pipeline<T>& p = job.p;
    std::mutex& lock = kind == CalKind::Flat ? p.ffcLock : (kind == CalKind::Dark ? p.dfcLock : p.fpncLock);
    std::vector<uint32_t>& sum =
        kind == CalKind::Flat ? p.ffcSum : (kind == CalKind::Dark ? p.dfcSum : p.fpncSum);
    uint8_t& count = kind == CalKind::Flat ? p.ffcCount : (kind == CalKind::Dark ? p.dfcCount : p.fpncCount);
    uint8_t& frames =
        kind == CalKind::Flat ? p.ffcFrames : (kind == CalKind::Dark ? p.dfcFrames : p.fpncFrames);
    bool& capture =
        kind == CalKind::Flat ? p.ffcCapture : (kind == CalKind::Dark ? p.dfcCapture : p.fpncCapture);
    {
        std::lock_guard guard(lock);
        // Leaves without calling the hook, so frames outside a capture cost one lock and a test.
        if (!capture) return;
        if (sum.size() != CalSampleCount(job)) sum.assign(CalSampleCount(job), 0);
        // 32 bits suffice: the 8-bit frame count ends a capture at 255 frames at the latest, and
        // 255 * 65535 = 16711425.
        ForEachCalSample(job, [&sum](size_t i, T v) { sum[i] += v; });
        ++count;
        // A frame count of 0 works as 1, which also keeps the builders from dividing by zero.
        const uint32_t wanted = std::max<uint32_t>(frames, 1);
        if (count >= wanted) {
            if (kind == CalKind::Flat) BuildFlat(job);
            if (kind == CalKind::Dark) BuildDark(job, wanted);
            if (kind == CalKind::Pattern) BuildPattern(job, wanted);
            // The capture ends even when the builder gave up; the loaded flag then tells whether a
            // table exists.
            capture = false;
        }
    }
    const auto& hook = kind == CalKind::Flat ? p.hooks.ffcDone
                                             : (kind == CalKind::Dark ? p.hooks.dfcDone : p.hooks.fpncDone);
    // Runs after every frame added, not just the last, and outside the lock: the mutex is not
    // recursive, so a hook that asks PL_CalibrationStatus for progress would otherwise deadlock.
    if (hook) hook();
}

// A table needs one entry per pixel, for raw frames and for each RGB plane alike. An empty table,
// or one captured at another frame size, fails the test and the correction leaves the frame
// untouched, instead of indexing past the table.
template <typename T>
bool CalTableFits(const FrameJob<T>& job, size_t size) {
    return size == static_cast<size_t>(job.width) * job.height;
}

}  // namespace

template <typename T>
void FlatFieldCapture(FrameJob<T>& job) {
    Accumulate(job, CalKind::Flat);
}

template <typename T>
void DarkFieldCapture(FrameJob<T>& job) {
    Accumulate(job, CalKind::Dark);
}

template <typename T>
void FixedPatternCapture(FrameJob<T>& job) {
    Accumulate(job, CalKind::Pattern);
}

template <typename T>
void FlatFieldCorrect(FrameJob<T>& job) {
    Pipeline<T>& p = job.p;
    if (!job.raw || !CalTableFits(job, p.ffcGain.size())) return;
    if constexpr (sizeof(T) == 1) {
        zv::ApplyGain8(job.raw, p.ffcGain.data(), p.ffcGain.size(), p.useSimd);
    } else {
        zv::ApplyGain16(job.raw, p.ffcGain.data(), p.ffcGain.size(), p.bitDepth, p.useSimd);
    }
}

template <typename T>
void DarkFieldCorrect(FrameJob<T>& job) {
    Pipeline<T>& p = job.p;
    if (!job.raw || !CalTableFits(job, p.dfcTable.size())) return;
    if constexpr (sizeof(T) == 1) {
        zv::SubtractFrame8(job.raw, p.dfcTable.data(), p.dfcTable.size(), p.useSimd);
    } else {
        zv::SubtractFrame16(job.raw, p.dfcTable.data(), p.dfcTable.size(), p.useSimd);
    }
    // Follows the subtraction, so the repair works on samples already corrected for the dark
    // frame.
    PL_FixHotPixels(p, job.width, job.raw);
}

template <typename T>
void FixedPatternCorrect(FrameJob<T>& job) {
    Pipeline<T>& p = job.p;
    if (job.shape != FrameShape::Rgb) {
        if (!job.raw || !CalTableFits(job, p.fpncTable.size())) return;
        const auto width = static_cast<uint32_t>(job.width);
        const auto height = static_cast<uint32_t>(job.height);
        if constexpr (sizeof(T) == 1) {
            SubtractDark8(width, height, job.raw, p.fpncTable.data());
        } else {
            SubtractDark16(width, height, job.raw, p.fpncTable.data(), p.bitDepth);
        }
        return;
    }
    // Checking one plane is enough, since SplitRgbPlanes gives all three the same length.
    if (!job.out || !CalTableFits(job, p.fpncR.size())) return;
    const std::vector<int32_t>* planes[3] = {p.bgr ? &p.fpncB : &p.fpncR, &p.fpncG,
                                             p.bgr ? &p.fpncR : &p.fpncB};
    const size_t pitch = zv::RowPitch8(job.width, p.comp);
    for (int y = 0; y < job.height; ++y)
        for (int x = 0; x < job.width; ++x) {
            uint8_t* px = job.out + y * pitch + static_cast<size_t>(x) * p.comp;
            const size_t i = static_cast<size_t>(y) * job.width + x;
            // The difference is taken in 64 bits, so no offset can overflow it, then clamped: 250
            // - (-10) becomes 255 and 3 - 5 becomes 0. A fourth sample is left alone.
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<uint8_t>(std::clamp<int64_t>(int64_t{px[c]} - (*planes[c])[i], 0, 255));
        }
}

// Kind 0 is flat field, 1 dark field and any other value fixed pattern, here and in the two
// functions below.
template <typename T>
int32_t PL_CalibrationStatus(Pipeline<T>& p, int kind) {
    std::mutex& lock = kind == 0 ? p.ffcLock : (kind == 1 ? p.dfcLock : p.fpncLock);
    std::lock_guard guard(lock);
    const bool loaded = kind == 0 ? p.ffcLoaded : (kind == 1 ? p.dfcLoaded : p.fpncLoaded);
    const bool enable = kind == 0 ? p.ffcEnable : (kind == 1 ? p.dfcEnable : p.fpncEnable);
    const bool capture = kind == 0 ? p.ffcCapture : (kind == 1 ? p.dfcCapture : p.fpncCapture);
    const uint32_t frames = kind == 0 ? p.ffcFrames : (kind == 1 ? p.dfcFrames : p.fpncFrames);
    const uint32_t count = kind == 0 ? p.ffcCount : (kind == 1 ? p.dfcCount : p.fpncCount);
    // The low byte is 0 without a table, 1 with one in use and 2 with one switched off; enable
    // does not show while nothing is loaded.
    uint32_t word = loaded ? (enable ? 1u : 2u) : 0u;
    // Both counters are 8 bits wide, so the fields cannot overlap: 3 of 10 frames captured, with a
    // table loaded but off, reads 0x000A0302.
    if (capture) word |= (frames << 16) | (count << 8);
    return static_cast<int32_t>(word);
}

// Arms a new capture and returns at once; the frames that follow do the work. The loaded and
// enable flags stay, so an existing table remains in force until the new one is built.
template <typename T>
int32_t PL_CalibrationOnce(Pipeline<T>& p, int kind) {
    std::mutex& lock = kind == 0 ? p.ffcLock : (kind == 1 ? p.dfcLock : p.fpncLock);
    std::lock_guard guard(lock);
    uint8_t& frames = kind == 0 ? p.ffcFrames : (kind == 1 ? p.dfcFrames : p.fpncFrames);
    uint8_t& count = kind == 0 ? p.ffcCount : (kind == 1 ? p.dfcCount : p.fpncCount);
    std::vector<uint32_t>& sum = kind == 0 ? p.ffcSum : (kind == 1 ? p.dfcSum : p.fpncSum);
    bool& capture = kind == 0 ? p.ffcCapture : (kind == 1 ? p.dfcCapture : p.fpncCapture);
    if (frames == 0) frames = 1;
    count = 0;
    // Only the values are cleared here; Accumulate fits the length to the frame it receives.
    std::fill(sum.begin(), sum.end(), 0);
    capture = true;
    return 0;
}

// Takes a command word: -1 discards the table, 1 and 0 switch the correction on and off, and
// 0xFF0000nn sets the frame count to nn, 1 to 255, so 0xFF00000A asks for 10 frames. 0xFF000000
// and 0xFF000100 fall outside that range and are rejected.
template <typename T>
int32_t PL_SetCalibrationStatus(Pipeline<T>& p, int kind, int32_t status) {
    std::mutex& lock = kind == 0 ? p.ffcLock : (kind == 1 ? p.dfcLock : p.fpncLock);
    bool discarded = false;
    int32_t result = 0;
    {
        std::lock_guard guard(lock);
        bool& enable = kind == 0 ? p.ffcEnable : (kind == 1 ? p.dfcEnable : p.fpncEnable);
        bool& loaded = kind == 0 ? p.ffcLoaded : (kind == 1 ? p.dfcLoaded : p.fpncLoaded);
        bool& capture = kind == 0 ? p.ffcCapture : (kind == 1 ? p.dfcCapture : p.fpncCapture);
        uint8_t& frames = kind == 0 ? p.ffcFrames : (kind == 1 ? p.dfcFrames : p.fpncFrames);
        uint8_t& count = kind == 0 ? p.ffcCount : (kind == 1 ? p.dfcCount : p.fpncCount);
        const auto word = static_cast<uint32_t>(status);
        if (status == -1) {
            // Nothing to discard: returns 1, changes no state and calls no hook.
            if (!loaded) return 1;
            enable = loaded = false;
            frames = count = 0;
            // A capture still running would divide by the cleared frame count: it ends here.
            capture = false;
            discarded = true;
        } else if (status == 1) {
            // Enabling needs a built table, so a capture must have finished successfully first.
            if (!loaded) return static_cast<int32_t>(0x8000FFFF);
            enable = true;
        } else if (status == 0) {
            enable = false;
        } else if ((word & 0xFF000000u) == 0xFF000000u && (word & 0x00FFFFFFu) >= 1 &&
                   (word & 0x00FFFFFFu) <= 255) {
            frames = static_cast<uint8_t>(word & 0xFF);
        } else {
            result = static_cast<int32_t>(0x80070057);
        }
    }
    // Called once the lock is released, so the hook can query the status and see the cleared
    // flags.
    if (discarded) {
        const auto& hook = kind == 0 ? p.hooks.ffcDone : (kind == 1 ? p.hooks.dfcDone : p.hooks.fpncDone);
        if (hook) hook();
    }
    return result;
}

// The template bodies are visible in this source alone, so callers elsewhere link against these
// instantiations; a new public template here needs a line in the list. The last entry carries its
// own semicolon, hence none at the uses.
#define INSTANTIATE_CALIBRATION(T)                               \
    template void FlatFieldCapture<T>(FrameJob<T>&);             \
    template void FlatFieldCorrect<T>(FrameJob<T>&);             \
    template void DarkFieldCapture<T>(FrameJob<T>&);             \
    template void DarkFieldCorrect<T>(FrameJob<T>&);             \
    template void FixedPatternCapture<T>(FrameJob<T>&);          \
    template void FixedPatternCorrect<T>(FrameJob<T>&);          \
    template int32_t PL_CalibrationStatus<T>(Pipeline<T>&, int); \
    template int32_t PL_CalibrationOnce<T>(Pipeline<T>&, int);   \
    template int32_t PL_SetCalibrationStatus<T>(Pipeline<T>&, int, int32_t);

INSTANTIATE_CALIBRATION(uint8_t)
INSTANTIATE_CALIBRATION(uint16_t)

#undef INSTANTIATE_CALIBRATION
