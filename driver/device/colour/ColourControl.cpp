// ColourControl.cpp - the colour part's setters and getters of the pipeline's colour, tone, white-balance and
// level settings, its one-shot balance requests and the balance rectangles.
#include "driver/device/colour/ColourControl.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/pipeline/ImageSetters.h"
#include "driver/pipeline/LevelRange.h"
#include "driver/pipeline/PipelineSettings.h"

namespace {

void LogColourOp(const char* format, auto... args) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf(format, args...);
}

}  // namespace

HRESULT ColourControl::SetHsb(Hsb which, int32_t value) {
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    return WithPipeline(host_, [which, value](auto& p) {
        int32_t hsb[3] = {p.settings.hue, p.settings.saturation, p.settings.brightness};
        hsb[which] = value;
        return PL_SetHSB(p, hsb);
    });
}

HRESULT ColourControl::GetHsb(Hsb which, int32_t* value) {
    if (value == nullptr) return E_POINTER;
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    *value = WithPipeline(host_, [which](auto& p) {
        const int32_t hsb[3] = {p.settings.hue, p.settings.saturation, p.settings.brightness};
        return hsb[which];
    });
    return S_OK;
}

HRESULT ColourControl::SetContrast(int32_t contrast) {
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    return WithPipeline(host_,
                        [contrast](auto& p) { return PL_SetContrastGamma(p, contrast, p.settings.gamma); });
}

HRESULT ColourControl::SetGamma(int32_t gamma) {
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    return WithPipeline(host_,
                        [gamma](auto& p) { return PL_SetContrastGamma(p, p.settings.contrast, gamma); });
}

HRESULT ColourControl::GetContrast(int32_t* contrast) {
    if (contrast == nullptr) return E_POINTER;
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    *contrast = WithPipeline(host_, [](auto& p) { return p.settings.contrast; });
    return S_OK;
}

HRESULT ColourControl::GetGamma(int32_t* gamma) {
    if (gamma == nullptr) return E_POINTER;
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    *gamma = WithPipeline(host_, [](auto& p) { return p.settings.gamma; });
    return S_OK;
}

HRESULT ColourControl::SetMono(bool mono) {
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    WithPipeline(host_, [mono](auto& p) { p.settings.mono = mono ? 1 : 0; });
    return S_OK;
}

HRESULT ColourControl::GetMono(int32_t* mono) {
    if (mono == nullptr) return E_POINTER;
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    *mono = WithPipeline(host_, [](auto& p) { return p.settings.mono; });
    return S_OK;
}

HRESULT ColourControl::SetNegative(bool on) {
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    WithPipeline(host_, [on](auto& p) {
        if (on)
            p.settings.flags |= PipelineFlag::kNegative;
        else
            p.settings.flags &= ~PipelineFlag::kNegative;
    });
    return S_OK;
}

HRESULT ColourControl::GetNegative(int32_t* on) {
    if (on == nullptr) return E_POINTER;
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    *on = WithPipeline(host_, [](auto& p) { return (p.settings.flags & PipelineFlag::kNegative) ? 1 : 0; });
    return S_OK;
}

HRESULT ColourControl::SetWhiteBalanceGain(int32_t gains[3]) {
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    WithPipeline(host_, [gains](auto& p) { PL_SetWhiteBalanceGain(p, gains); });
    host_.Store().PutInt("WBGainR", gains[0]);
    host_.Store().PutInt("WBGainG", gains[1]);
    host_.Store().PutInt("WBGainB", gains[2]);
    return S_OK;
}

HRESULT ColourControl::GetWhiteBalanceGain(int32_t gains[3]) {
    if (gains == nullptr) return E_POINTER;
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    WithPipeline(host_, [gains](auto& p) { PL_WhiteBalanceGains(p, gains); });
    return S_OK;
}

HRESULT ColourControl::SetTempTint(int32_t temperature, int32_t tint) {
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    const bool same = WithPipeline(host_, [temperature, tint](auto& p) {
        if (p.settings.wbWord1 == temperature && p.settings.wbWord2 == tint) return true;
        PL_SetTempTint(p, temperature, tint);
        return false;
    });
    if (same) return S_FALSE;
    host_.Store().PutInt("WhiteBalanceTemp", temperature);
    host_.Store().PutInt("WhiteBalanceTint", tint);
    return S_OK;
}

HRESULT ColourControl::GetTempTint(int32_t* temperature, int32_t* tint) {
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    WithPipeline(host_, [temperature, tint](auto& p) {
        if (temperature != nullptr) *temperature = p.settings.wbWord1;
        if (tint != nullptr) *tint = p.settings.wbWord2;
    });
    return S_OK;
}

HRESULT ColourControl::RequestWhiteBalance() {
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    WithPipeline(host_, [](auto& p) { p.awbOncePending = true; });
    return S_OK;
}

HRESULT ColourControl::RequestBlackBalance() {
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    WithPipeline(host_, [](auto& p) { p.blackBalancePending = true; });
    return S_OK;
}

void ColourControl::ClearWhiteBalanceCallbacks() {
    tempTint_ = {};
    gains_ = {};
}

HRESULT ColourControl::SetWhiteBalanceContinuous(int32_t on) {
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    return WithPipeline(host_, [on](auto& p) {
        std::lock_guard lock(p.settingsLock);
        if (p.settings.awbContinuous == on) return S_FALSE;
        p.settings.awbContinuous = on;
        return S_OK;
    });
}

HRESULT ColourControl::GetWhiteBalanceContinuous(int32_t* on) {
    if (on == nullptr) return E_POINTER;
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    *on = WithPipeline(host_, [](auto& p) { return p.settings.awbContinuous; });
    return S_OK;
}

HRESULT ColourControl::RequestHistogram(HistCallback callback, void* context, uint32_t kind) {
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    WithPipeline(host_, [callback, context, kind](auto& p) {
        p.histCallback = callback;
        p.histContext = context;
        p.histRequest |= kind;
    });
    return S_OK;
}

void ColourControl::SetFullHistogram(Hist2Callback callback, void* context) {
    fullHistogram_ = callback;
    fullHistogramContext_ = context;
    if (HasPipeline(host_)) ResumeOnNewPipeline();
}

void ColourControl::ResumeOnNewPipeline() {
    WithPipeline(host_, [this](auto& p) {
        p.hist2Callback = fullHistogram_;
        p.hist2Context = fullHistogramContext_;
        if (fullHistogramContext_ && p.hist2Limiter) p.hist2Limiter->Clear();
    });
}

HRESULT ColourControl::GetWhiteBalanceRect(int32_t rect[4]) {
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    WithPipeline(host_, [rect](auto& p) { std::copy(std::begin(p.awbRectPx), std::end(p.awbRectPx), rect); });
    return S_OK;
}

HRESULT ColourControl::GetBlackBalanceRect(int32_t rect[4]) {
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    WithPipeline(host_, [rect](auto& p) { std::copy(std::begin(p.abbRectPx), std::end(p.abbRectPx), rect); });
    return S_OK;
}

void ColourControl::SetLevelRange(const uint16_t low[4], const uint16_t high[4]) {
    if (!HasPipeline(host_)) return;
    uint8_t lo[4], hi[4];
    for (int c = 0; c < 4; ++c) {
        lo[c] = static_cast<uint8_t>(low[c]);
        hi[c] = static_cast<uint8_t>(high[c]);
    }
    const bool rebuild = !(host_.Model().flag & ModelFlag::kLevelRangeHardware);
    const bool swap = LevelsSwapped();
    WithPipeline(host_, [&](auto& p) { PL_SetLevelRange(p, lo, hi, rebuild, swap); });
}

HRESULT ColourControl::GetLevelRange(uint16_t low[4], uint16_t high[4]) {
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    WithPipeline(host_, [low, high](auto& p) {
        for (int c = 0; c < 4; ++c) {
            low[c] = p.settings.levelLow[c];
            high[c] = p.settings.levelHigh[c];
        }
    });
    return S_OK;
}

void ColourControl::ApplyAutoLevelRange() {
    if ((host_.Model().flag & ModelFlag::kLevelRangeHardware) || !HasPipeline(host_)) return;
    float hist[4][256] = {};
    WithPipeline(host_, [&hist](auto& p) {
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
    linear8_ = table8;
    linear16_ = table16;
    if (Pipeline8* p = host_.Pipe8()) {
        std::lock_guard lock(p->settingsLock);
        p->rawLut = table8;
        ++p->rawLutGeneration;
    } else if (Pipeline16* p = host_.Pipe16()) {
        std::lock_guard lock(p->settingsLock);
        p->rawLut = table16;
        ++p->rawLutGeneration;
    }
}
