// Colour, tone, white-balance and level-range setters of a running pipeline.
#include "driver/pipeline/ImageSetters.h"

#include <algorithm>

#include "driver/core/ColourTemperature.h"
#include "driver/core/Log.h"
#include "driver/pipeline/LevelRange.h"
#include "driver/pipeline/tone/HueSatTables.h"
#include "driver/pipeline/tone/ToneTables.h"

namespace {

// Requested colour, tone, balance and level changes are stored in p.settings, and the lookup data
// that depends on them is then refreshed, so storing has to come before the update call. White
// balance is held in two words whose meaning depends on p.tempTint; setting, reading back and
// reporting all branch on that flag. Level limits go through a local copy to the table builder,
// and their rebuild can be left out by the caller.
void LogImageSetter(const char* format, auto... args) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf(format, args...);
}

// Both white-balance setters end here after storing their words. p.tempTint alone decides how the
// words are read, and the lookup table is updated last because it follows from p.wbGain.
template <typename T>
void ApplyWbWords(Pipeline<T>& p) {
    const PipelineSettings& s = p.settings;
    if (p.tempTint) {
        zv::TempTint2Gain(s.wbWord1, s.wbWord2, p.wbGain);
    } else {
        // Low half is channel 0, high half channel 1: a first word of 0x0064008A gives 138 and
        // 100.
        p.wbGain[0] = s.wbWord1 & 0xFFFF;
        p.wbGain[1] = (s.wbWord1 >> 16) & 0xFFFF;
        p.wbGain[2] = s.wbWord2;
    }
    PL_UpdateWbLut(p);
}

}  // namespace

template <typename T>
HRESULT PL_SetHSB(Pipeline<T>& p, const int32_t hsb[3]) {
    PipelineSettings& s = p.settings;
    if (p.modelInfo->isMono()) return S_OK;
    // The raw request is compared with clamped values, so a repeated hue of 200, stored as 180,
    // does not match and runs the matrix update again.
    if (hsb[0] == s.hue && hsb[1] == s.saturation && hsb[2] == s.brightness) return S_OK;
    LogImageSetter("%s: %d, %d, %d", "PL_SetHSB", hsb[0], hsb[1], hsb[2]);
    // Must be read before the overwrite below; a change of hue or saturation alone leaves the tone
    // table untouched.
    const int32_t oldBrightness = s.brightness;
    s.hue = std::clamp(hsb[0], -180, 180);
    s.saturation = std::clamp(hsb[1], 0, 255);
    s.brightness = std::clamp(hsb[2], -255, 255);
    PL_UpdateHueSatMatrix(p);
    if (s.brightness != oldBrightness) PL_UpdateLut(p);
    return S_OK;
}

template <typename T>
HRESULT PL_SetContrastGamma(Pipeline<T>& p, int32_t contrast, int32_t gamma) {
    LogImageSetter("%s: %d, %d", "PL_SetContrastGamma", contrast, gamma);
    // Clamping comes before the comparison, so asking for gamma 5 while 20 is stored returns
    // S_FALSE and rebuilds nothing.
    contrast = std::clamp(contrast, -255, 255);
    // The inner max keeps the upper bound from falling below 20, which std::clamp does not allow.
    gamma = std::clamp(gamma, 20, std::max(20, p.maxGamma));
    PipelineSettings& s = p.settings;
    if (contrast == s.contrast && gamma == s.gamma) return S_FALSE;
    s.contrast = contrast;
    s.gamma = gamma;
    PL_UpdateLut(p);
    return S_OK;
}

template <typename T>
void PL_SetWhiteBalanceGain(Pipeline<T>& p, int32_t gains[3]) {
    for (int c = 0; c < 3; ++c)
        gains[c] = std::clamp(gains[c], -127, 127);
    // After the clamp each sum lies in 1..255, so no sign bit or carry reaches the neighbouring
    // half; gain 10 is stored as 138.
    p.settings.wbWord1 = (gains[0] + 128) | ((gains[1] + 128) << 16);
    p.settings.wbWord2 = gains[2] + 128;
    ApplyWbWords(p);
}

template <typename T>
void PL_SetTempTint(Pipeline<T>& p, int32_t temperature, int32_t tint) {
    p.settings.wbWord1 = temperature;
    p.settings.wbWord2 = tint;
    ApplyWbWords(p);
}

template <typename T>
void PL_WhiteBalanceGains(const Pipeline<T>& p, int32_t out[3]) {
    const PipelineSettings& s = p.settings;
    if (p.tempTint) {
        out[0] = s.wbWord1;
        out[1] = s.wbWord2;
        out[2] = 0;
        return;
    }
    out[0] = (s.wbWord1 & 0xFFFF) - 128;
    out[1] = ((s.wbWord1 >> 16) & 0xFFFF) - 128;
    out[2] = s.wbWord2 - 128;
}

template <typename T>
void PL_NotifyWhiteBalance(Pipeline<T>& p) {
    if (p.tempTint) {
        // An empty slot would throw when fired, so it is tested first.
        if (p.hooks.tempTint)
            p.hooks.tempTint(static_cast<uint32_t>(p.settings.wbWord1),
                             static_cast<uint32_t>(p.settings.wbWord2));
        return;
    }
    int32_t gains[3];
    PL_WhiteBalanceGains(p, gains);
    if (p.hooks.wbResult) p.hooks.wbResult(gains);
}

template <typename T>
void PL_SetLevelRange(Pipeline<T>& p, const uint8_t low[4], const uint8_t high[4], bool rebuild,
                      bool swapRedBlue) {
    PipelineSettings& s = p.settings;
    for (int c = 0; c < 4; ++c) {
        // The strict test also rejects equal limits, which keeps the span the table builder
        // divides by above zero.
        const bool usable = low[c] < high[c];
        s.levelLow[c] = usable ? low[c] : 0;
        s.levelHigh[c] = usable ? high[c] : 255;
    }
    if (!rebuild) return;
    zv::LevelLimits limits{};
    std::copy(std::begin(s.levelLow), std::end(s.levelLow), limits.low);
    std::copy(std::begin(s.levelHigh), std::end(s.levelHigh), limits.high);
    // Only the local copy is swapped; p.settings keeps red at index 0.
    if (swapRedBlue) {
        std::swap(limits.low[0], limits.low[2]);
        std::swap(limits.high[0], limits.high[2]);
    }
    // Resizing must precede the data() calls below, since growing a vector can move its storage.
    const size_t entries = size_t{1} << p.bitDepth;
    for (auto& table : p.levelLut)
        table.resize(entries);
    p.levelLutMono.resize(entries);
    zv::BuildLevelRangeLuts<T>(
        limits, p.bgr, p.bitDepth,
        {{p.levelLut[0].data(), p.levelLut[1].data(), p.levelLut[2].data()}, p.levelLutMono.data()});
    ++p.levelLutGeneration;
}

#define INSTANTIATE_IMAGE_SETTERS(T)                                         \
    template HRESULT PL_SetHSB<T>(Pipeline<T>&, const int32_t*);             \
    template HRESULT PL_SetContrastGamma<T>(Pipeline<T>&, int32_t, int32_t); \
    template void PL_SetWhiteBalanceGain<T>(Pipeline<T>&, int32_t*);         \
    template void PL_SetTempTint<T>(Pipeline<T>&, int32_t, int32_t);         \
    template void PL_WhiteBalanceGains<T>(const Pipeline<T>&, int32_t*);     \
    template void PL_NotifyWhiteBalance<T>(Pipeline<T>&);                    \
    template void PL_SetLevelRange<T>(Pipeline<T>&, const uint8_t*, const uint8_t*, bool, bool);

// The templates are defined here rather than in the header, so each sample type needs its
// instantiation.
INSTANTIATE_IMAGE_SETTERS(uint8_t)
INSTANTIATE_IMAGE_SETTERS(uint16_t)

#undef INSTANTIATE_IMAGE_SETTERS
