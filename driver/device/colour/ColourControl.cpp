// ColourControl.cpp - the colour part's setters and getters of the pipeline's colour, tone, white-balance and
// level settings, its one-shot balance requests and the balance rectangles.
#include "driver/device/colour/ColourControl.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/PlBase.h"
#include "driver/pipeline/ImageSetters.h"
#include "driver/pipeline/LevelRange.h"
#include "driver/pipeline/PipelineSettings.h"

namespace {

void LogColourOp(const char* format, auto... args) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf(format, args...);
}

}  // namespace

HRESULT ColourControl::SetHsb(Hsb which, int32_t value) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    return layer_.WithPipeline([which, value](auto& p) {
        int32_t hsb[3] = {p.settings.hue, p.settings.saturation, p.settings.brightness};
        hsb[which] = value;
        return PL_SetHSB(p, hsb);
    });
}

HRESULT ColourControl::GetHsb(Hsb which, int32_t* value) {
    if (value == nullptr) return E_POINTER;
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    *value = layer_.WithPipeline([which](auto& p) {
        const int32_t hsb[3] = {p.settings.hue, p.settings.saturation, p.settings.brightness};
        return hsb[which];
    });
    return S_OK;
}

HRESULT ColourControl::SetContrast(int32_t contrast) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    return layer_.WithPipeline(
        [contrast](auto& p) { return PL_SetContrastGamma(p, contrast, p.settings.gamma); });
}

HRESULT ColourControl::SetGamma(int32_t gamma) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    return layer_.WithPipeline(
        [gamma](auto& p) { return PL_SetContrastGamma(p, p.settings.contrast, gamma); });
}

HRESULT ColourControl::GetContrast(int32_t* contrast) {
    if (contrast == nullptr) return E_POINTER;
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    *contrast = layer_.WithPipeline([](auto& p) { return p.settings.contrast; });
    return S_OK;
}

HRESULT ColourControl::GetGamma(int32_t* gamma) {
    if (gamma == nullptr) return E_POINTER;
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    *gamma = layer_.WithPipeline([](auto& p) { return p.settings.gamma; });
    return S_OK;
}

HRESULT ColourControl::SetMono(bool mono) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    layer_.WithPipeline([mono](auto& p) { p.settings.mono = mono ? 1 : 0; });
    return S_OK;
}

HRESULT ColourControl::GetMono(int32_t* mono) {
    if (mono == nullptr) return E_POINTER;
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    *mono = layer_.WithPipeline([](auto& p) { return p.settings.mono; });
    return S_OK;
}

HRESULT ColourControl::SetNegative(bool on) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    layer_.WithPipeline([on](auto& p) {
        if (on)
            p.settings.flags |= PipelineFlag::kNegative;
        else
            p.settings.flags &= ~PipelineFlag::kNegative;
    });
    return S_OK;
}

HRESULT ColourControl::GetNegative(int32_t* on) {
    if (on == nullptr) return E_POINTER;
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    *on = layer_.WithPipeline([](auto& p) { return (p.settings.flags & PipelineFlag::kNegative) ? 1 : 0; });
    return S_OK;
}

HRESULT ColourControl::SetWhiteBalanceGain(int32_t gains[3]) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    layer_.WithPipeline([gains](auto& p) { PL_SetWhiteBalanceGain(p, gains); });
    layer_.store->PutInt("WBGainR", gains[0]);
    layer_.store->PutInt("WBGainG", gains[1]);
    layer_.store->PutInt("WBGainB", gains[2]);
    return S_OK;
}

HRESULT ColourControl::GetWhiteBalanceGain(int32_t gains[3]) {
    if (gains == nullptr) return E_POINTER;
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    layer_.WithPipeline([gains](auto& p) { PL_WhiteBalanceGains(p, gains); });
    return S_OK;
}

HRESULT ColourControl::SetTempTint(int32_t temperature, int32_t tint) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    const bool same = layer_.WithPipeline([temperature, tint](auto& p) {
        if (p.settings.wbWord1 == temperature && p.settings.wbWord2 == tint) return true;
        PL_SetTempTint(p, temperature, tint);
        return false;
    });
    if (same) return S_FALSE;
    layer_.store->PutInt("WhiteBalanceTemp", temperature);
    layer_.store->PutInt("WhiteBalanceTint", tint);
    return S_OK;
}

HRESULT ColourControl::GetTempTint(int32_t* temperature, int32_t* tint) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    layer_.WithPipeline([temperature, tint](auto& p) {
        if (temperature != nullptr) *temperature = p.settings.wbWord1;
        if (tint != nullptr) *tint = p.settings.wbWord2;
    });
    return S_OK;
}

HRESULT ColourControl::RequestWhiteBalance() {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    layer_.WithPipeline([](auto& p) { p.awbOncePending = true; });
    return S_OK;
}

HRESULT ColourControl::RequestBlackBalance() {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    layer_.WithPipeline([](auto& p) { p.abbOncePending = true; });
    return S_OK;
}

HRESULT ColourControl::SetWhiteBalanceContinuous(int32_t on) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    return layer_.WithPipeline([on](auto& p) {
        std::lock_guard lock(p.settingsLock);
        if (p.settings.awbContinuous == on) return S_FALSE;
        p.settings.awbContinuous = on;
        return S_OK;
    });
}

HRESULT ColourControl::GetWhiteBalanceContinuous(int32_t* on) {
    if (on == nullptr) return E_POINTER;
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    *on = layer_.WithPipeline([](auto& p) { return p.settings.awbContinuous; });
    return S_OK;
}

HRESULT ColourControl::RequestHistogram(HistCallback callback, void* context, uint32_t kind) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    layer_.histogramCallback = callback;
    layer_.histogramContext = context;
    layer_.histogramMode = kind;
    layer_.WithPipeline([callback, context, kind](auto& p) {
        p.histCallback = callback;
        p.histContext = context;
        p.histRequest |= kind;
    });
    return S_OK;
}

void ColourControl::SetFullHistogram(Hist2Callback callback, void* context) {
    layer_.histogramV2Callback = callback;
    layer_.histogramV2Context = context;
    if (!layer_.HasPipeline()) return;
    layer_.WithPipeline([callback, context](auto& p) {
        p.hist2Callback = callback;
        p.hist2Context = context;
        if (context && p.hist2Limiter) p.hist2Limiter->Clear();
    });
}

HRESULT ColourControl::GetWhiteBalanceRect(int32_t rect[4]) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    layer_.WithPipeline([rect](auto& p) { std::copy(std::begin(p.awbRectPx), std::end(p.awbRectPx), rect); });
    return S_OK;
}

HRESULT ColourControl::GetBlackBalanceRect(int32_t rect[4]) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    layer_.WithPipeline([rect](auto& p) { std::copy(std::begin(p.abbRectPx), std::end(p.abbRectPx), rect); });
    return S_OK;
}

void ColourControl::SetLevelRange(const uint16_t low[4], const uint16_t high[4]) {
    if (!layer_.HasPipeline()) return;
    uint8_t lo[4], hi[4];
    for (int c = 0; c < 4; ++c) {
        lo[c] = static_cast<uint8_t>(low[c]);
        hi[c] = static_cast<uint8_t>(high[c]);
    }
    const bool rebuild = !(layer_.model->flag & ModelFlag::kLevelRangeHardware);
    const bool swap = layer_.byteOrder == 0;
    layer_.WithPipeline([&](auto& p) { PL_SetLevelRange(p, lo, hi, rebuild, swap); });
}

HRESULT ColourControl::GetLevelRange(uint16_t low[4], uint16_t high[4]) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    layer_.WithPipeline([low, high](auto& p) {
        for (int c = 0; c < 4; ++c) {
            low[c] = p.settings.levelLow[c];
            high[c] = p.settings.levelHigh[c];
        }
    });
    return S_OK;
}

void ColourControl::ApplyAutoLevelRange() {
    if ((layer_.model->flag & ModelFlag::kLevelRangeHardware) || !layer_.HasPipeline()) return;
    float hist[4][256] = {};
    layer_.WithPipeline([&hist](auto& p) {
        std::lock_guard lock(p.histLock);
        for (int c = 0; c < 4; ++c) {
            double total = 0;
            for (float count : p.histOut[c])
                total += count;
            if (total <= 0) continue;
            for (int b = 0; b < 256; ++b)
                hist[c][b] = static_cast<float>(p.histOut[c][b] / total);
        }
    });
    uint8_t low[4] = {0, 0, 0, 0}, high[4] = {255, 255, 255, 255};
    zv::CalcLevelRangeAuto(hist, low, high);
    LogColourOp("%s: %hhu, %hhu", "CalcLevelRangeAuto", low[0], high[0]);
    const uint16_t low16[4] = {low[0], low[1], low[2], low[3]};
    const uint16_t high16[4] = {high[0], high[1], high[2], high[3]};
    SetLevelRange(low16, high16);
}

// The swap takes the settings lock, under which a frame checks for the table and applies it.
void ColourControl::SetLinearTables(const uint8_t* table8, const uint16_t* table16) {
    layer_.linear8 = table8;
    layer_.linear16 = table16;
    if (layer_.pipe8) {
        std::lock_guard lock(layer_.pipe8->settingsLock);
        layer_.pipe8->rawLut = table8;
        ++layer_.pipe8->rawLutGeneration;
    } else if (layer_.pipe16) {
        std::lock_guard lock(layer_.pipe16->settingsLock);
        layer_.pipe16->rawLut = table16;
        ++layer_.pipe16->rawLutGeneration;
    }
}
