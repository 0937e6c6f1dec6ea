// One-shot and continuous white balance, one-shot black balance: the channel sums of the balance rectangle of
// a raw Bayer frame turned into white-balance gains, stored in the pipeline and written to the settings
// store, or into black-balance levels, reported to the parameter layer.
#include <algorithm>
#include <cmath>
#include <limits>

#include "driver/core/CfgStore.h"
#include "driver/core/ColourTemperature.h"
#include "driver/core/Log.h"
#include "driver/pipeline/BalanceStages.h"
#include "driver/pipeline/FrameStages.h"
#include "driver/pipeline/ImageSetters.h"
#include "driver/pipeline/tone/ToneTables.h"

namespace {

// Colour (0 red, 1 green, 2 blue) of the Bayer site at (row, column) of the cell, per pattern code.
constexpr uint8_t kBalanceSiteColour[4][2][2] = {
    {{1, 0}, {2, 1}}, {{0, 1}, {1, 2}}, {{2, 1}, {1, 0}}, {{1, 2}, {0, 1}}};

// Totals per colour, indexed 0 red, 1 green and 2 blue; both green sites of a Bayer cell share
// index 1. Counts are kept apart because the colours have different numbers of sites. Adding
// accumulates, so each measurement needs a fresh object.
struct ChannelSums {
    double sum[3] = {};
    uint32_t count[3] = {};
};

// Sums the raw samples of each colour inside `rect` (pipeline coordinates, moved by the region's origin).
template <typename T>
bool SumBalanceRect(const FrameJob<T>& job, const int32_t* rect, ChannelSums& out) {
    // A copy, since the shift below must not alter the pipeline's rectangle.
    int32_t r[4] = {rect[0], rect[1], rect[2], rect[3]};
    if (job.roi) {
        if (r[0] < job.roi[0] || r[1] < job.roi[1] || r[2] > job.roi[2] || r[3] > job.roi[3]) {
            if (LogOn(LOGMASK_DEBUG))
                LogPrintf("%s: bad rc, ae = [%d, %d, %d, %d], roi = [%d, %d, %d, %d]", "WBInitRaw", r[0],
                          r[1], r[2], r[3], job.roi[0], job.roi[1], job.roi[2], job.roi[3]);
            return false;
        }
        for (int i = 0; i < 4; ++i)
            r[i] -= job.roi[i % 2];
    }
    // Clips to the frame so the loops stay inside the buffer. An empty result or a null frame
    // returns false with the sums untouched.
    const int left = std::max(r[0], 0), top = std::max(r[1], 0);
    const int right = std::min(r[2], job.width), bottom = std::min(r[3], job.height);
    if (right <= left || bottom <= top || !job.raw) return false;
    const uint8_t code = job.bayerCode & 3;
    for (int y = top; y < bottom; ++y) {
        const T* row = job.raw + static_cast<size_t>(y) * job.width;
        for (int x = left; x < right; ++x) {
            // The parity comes from frame coordinates, not from the rectangle's corner, so a
            // rectangle may start on any site. With code 0, (0, 0) is green, (0, 1) red and (1, 0)
            // blue.
            const uint8_t c = kBalanceSiteColour[code][y & 1][x & 1];
            out.sum[c] += row[x];
            ++out.count[c];
        }
    }
    return true;
}

template <typename T>
void WriteWbGainKeys(Pipeline<T>& p) {
    if (!p.cfgStore) return;
    // The same array carries temperature and tint in that mode, and three gains otherwise; the
    // keys must follow the mode.
    int32_t gains[3];
    PL_WhiteBalanceGains(p, gains);
    if (p.tempTint) {
        p.cfgStore->PutInt("WhiteBalanceTemp", gains[0]);
        p.cfgStore->PutInt("WhiteBalanceTint", gains[1]);
        return;
    }
    p.cfgStore->PutInt("WBGainR", gains[0]);
    p.cfgStore->PutInt("WBGainG", gains[1]);
    p.cfgStore->PutInt("WBGainB", gains[2]);
}

}  // namespace

// Changes the caller's gains in place to the values that are stored.
template <typename T>
void PL_SetWhiteBalanceGains(Pipeline<T>& p, int32_t gains[3]) {
    PipelineSettings& s = p.settings;
    if (p.tempTint) {
        int32_t temperature = zv::kNeutralTemperature, tint = zv::kNeutralTint;
        // When the conversion fails, temperature and tint are forced into range and the gains are
        // computed again from them, so both forms describe the same balance.
        if (!zv::Gain2TempTint(gains, &temperature, &tint)) {
            temperature = std::clamp(temperature, 2000, 15000);
            tint = std::clamp(tint, 200, 2500);
            zv::TempTint2Gain(temperature, tint, gains);
        }
        s.wbWord1 = temperature;
        s.wbWord2 = tint;
    } else {
        // Equal gains, zeros included, become 128 each. Otherwise the largest is scaled to 128 and
        // the rest with it: 512, 256, 384 gives 128, 64, 96. The 64-bit product avoids overflow,
        // and unequal gains with none above zero become 0.
        if (gains[0] == gains[1] && gains[1] == gains[2]) {
            gains[0] = gains[1] = gains[2] = 128;
        } else {
            const int32_t d = std::max({gains[0], gains[1], gains[2]});
            for (int c = 0; c < 3; ++c)
                gains[c] =
                    d <= 0 ? 0
                           : std::clamp(static_cast<int32_t>((int64_t{128} * gains[c] + d / 2) / d), 0, 128);
        }
        // Red takes the low 16 bits and green the high ones, with blue in the second word. Gains
        // of 0 to 128 fit without touching each other.
        s.wbWord1 = gains[0] | (gains[1] << 16);
        s.wbWord2 = gains[2];
    }
    // The gains are stored first, because the two calls after it receive only the pipeline.
    std::copy(gains, gains + 3, p.wbGain);
    PL_UpdateWbLut(p);
    WriteWbGainKeys(p);
}

// Scales red and blue to match green, with 256 as unity and the initial gains included. With
// initial gains of 256 and means of 50, 100 and 80, the result is 512, 256 and 320.
template <typename T>
void PL_WhiteBalanceFromSums(Pipeline<T>& p, const double sums[3], const uint32_t counts[3]) {
    double mean[3];
    for (int c = 0; c < 3; ++c)
        mean[c] = counts[c] ? sums[c] / counts[c] : 0;
    constexpr double kTiny = 1.0 / (1 << 23);
    // A nearly black red or blue channel gives no usable ratio. The tiny red mean drives the
    // quotient out of range: green 100 with an initial gain of 256 gives 2.56e14, which toGain
    // turns into -1, and red and blue both fall back to 256.
    if (mean[0] <= kTiny || mean[2] <= kTiny) mean[0] = 1e-10;
    const double x = mean[1] * p.initWbGain[1] / 256.0 * 256;
    const auto toGain = [](double q) {
        // Converting a double outside the int32_t range is undefined, so it is tested first. NaN
        // fails the comparison and gives -1 too.
        return q >= 0 && q <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(q) : -1;
    };
    int32_t gains[3] = {toGain(x / (p.initWbGain[0] * mean[0] / 256.0)), 256,
                        toGain(x / (p.initWbGain[2] * mean[2] / 256.0))};
    if (gains[0] <= 0 || gains[2] <= 0) gains[0] = gains[2] = 256;
    PL_SetWhiteBalanceGains(p, gains);
}

void PL_BlackBalanceFromSums(const double sums[3], const uint32_t counts[3], int16_t levels[3]) {
    for (int c = 0; c < 3; ++c) {
        // A colour without samples gets level 0 instead of a division by zero.
        const double mean = counts[c] ? sums[c] / counts[c] : 0;
        // A mean of 16-bit samples may exceed what the signed level holds: it keeps the largest level.
        levels[c] =
            static_cast<int16_t>(std::min(mean, static_cast<double>(std::numeric_limits<int16_t>::max())));
    }
}

// Call it once per frame: it consumes the pending request and advances the stamp.
template <typename T>
bool PL_IsAwbDue(Pipeline<T>& p) {
    if (p.awbOncePending) {
        p.awbOncePending = false;
        p.awbStamp = 0;
        return true;
    }
    const int32_t every = p.settings.awbContinuous;
    if (every > 0) {
        const uint32_t now = MonotonicMs();
        // The unsigned difference stays right when the millisecond counter wraps: 5 after
        // 4294967290 is 11.
        if (now - p.awbStamp <= static_cast<uint32_t>(every)) return false;
        p.awbStamp = now;
        return true;
    }
    if (every < 0) {
        ++p.awbStamp;
        return p.awbStamp % (0u - static_cast<uint32_t>(every)) != 0;
    }
    return false;
}

template <typename T>
void WhiteBalanceIfDue(FrameJob<T>& job) {
    Pipeline<T>& p = job.p;
    if (!PL_IsAwbDue(p)) return;
    ChannelSums sums;
    // The shape is tested first, so only Bayer frames are summed.
    if (job.shape == FrameShape::Bayer && SumBalanceRect(job, p.awbRectPx, sums)) {
        if (LogOn(LOGMASK_DEBUG))
            LogPrintf("%s: software, %.1f, %.1f, %.1f", "WBInitRaw", sums.sum[0], sums.sum[1], sums.sum[2]);
        PL_WhiteBalanceFromSums(p, sums.sum, sums.count);
    }
    // Sent for each due round, even if the frame could not be measured and the gains stayed as
    // they were.
    PL_NotifyWhiteBalance(p);
}

template <typename T>
bool BlackBalanceMeasure(FrameJob<T>& job, int16_t levels[3]) {
    Pipeline<T>& p = job.p;
    ChannelSums sums;
    // On failure the levels are left unwritten, so the caller must check the result before using
    // them.
    if (job.shape != FrameShape::Bayer || !SumBalanceRect(job, p.abbRectPx, sums)) return false;
    PL_BlackBalanceFromSums(sums.sum, sums.count, levels);
    return true;
}

// The templates are defined only in this source, so a new one used elsewhere needs a line here.
#define INSTANTIATE_BALANCE_STAGES(T)                                                       \
    template void PL_SetWhiteBalanceGains<T>(Pipeline<T>&, int32_t*);                       \
    template void PL_WhiteBalanceFromSums<T>(Pipeline<T>&, const double*, const uint32_t*); \
    template bool PL_IsAwbDue<T>(Pipeline<T>&);                                             \
    template void WhiteBalanceIfDue<T>(FrameJob<T>&);                                       \
    template bool BlackBalanceMeasure<T>(FrameJob<T>&, int16_t*);

INSTANTIATE_BALANCE_STAGES(uint8_t)
INSTANTIATE_BALANCE_STAGES(uint16_t)

#undef INSTANTIATE_BALANCE_STAGES
