// Colour and tone properties: hue, saturation, brightness, contrast, gamma, monochrome, negative,
// white and black balance values, level range, measuring rectangles and the capability flags.
#include <algorithm>

#include "driver/api/camera/BaseImpl.h"
#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/Options.h"
#include "driver/device/PlBase.h"
#include "driver/device/colour/ColourControl.h"

namespace {

// Checks a caller's colour and tone values against the model, the mode and the range, then hands
// them to params->colour or, for the measuring rectangles, to params. Colour-only properties
// answer E_NOTIMPL on a mono model before they look at the value. Temperature and tint exclude
// white balance gains: settings->tempTint decides which pair of methods works. Getters read back
// from the same parts, so nothing but the chrome callback is stored by the methods here.
void LogColourOp(const char* format, auto... args) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf(format, args...);
}

bool OutOfColourRange(const char* setter, int32_t value, int32_t low, int32_t high) {
    // Both limits are allowed: a hue of -180 or 180 passes, 181 is logged and refused.
    if (value >= low && value <= high) return false;
    LogColourOp("%s: out of range, %d, [%d, %d]", setter, value, low, high);
    return true;
}

}  // namespace

int32_t BaseImpl::put_Hue(int32_t hue) {
    if (model->isMono()) return E_NOTIMPL;
    if (OutOfColourRange("SetHue", hue, -180, 180)) return E_INVALIDARG;
    LogColourOp("%s: %d", "SetHue", hue);
    return params->colour.SetHsb(ColourControl::kHue, hue);
}

int32_t BaseImpl::get_Hue(int32_t* hue) {
    if (model->isMono()) return E_NOTIMPL;
    return params->colour.GetHsb(ColourControl::kHue, hue);
}

int32_t BaseImpl::put_Saturation(int32_t saturation) {
    if (model->isMono()) return E_NOTIMPL;
    if (OutOfColourRange("SetSaturation", saturation, 0, 255)) return E_INVALIDARG;
    LogColourOp("%s: %d", "SetSaturation", saturation);
    return params->colour.SetHsb(ColourControl::kSaturation, saturation);
}

int32_t BaseImpl::get_Saturation(int32_t* saturation) {
    if (model->isMono()) return E_NOTIMPL;
    return params->colour.GetHsb(ColourControl::kSaturation, saturation);
}

int32_t BaseImpl::put_Brightness(int32_t brightness) {
    if (model->isMono()) return E_NOTIMPL;
    if (OutOfColourRange("SetBrightness", brightness, -255, 255)) return E_INVALIDARG;
    LogColourOp("%s: %d", "SetBrightness", brightness);
    return params->colour.SetHsb(ColourControl::kBrightness, brightness);
}

int32_t BaseImpl::get_Brightness(int32_t* brightness) {
    if (model->isMono()) return E_NOTIMPL;
    return params->colour.GetHsb(ColourControl::kBrightness, brightness);
}

int32_t BaseImpl::put_Contrast(int32_t contrast) {
    // There is no mono test here or in put_Gamma, so both also work on mono models.
    if (OutOfColourRange("SetContrast", contrast, -255, 255)) return E_INVALIDARG;
    LogColourOp("%s: %d", "SetContrast", contrast);
    return params->colour.SetContrast(contrast);
}

int32_t BaseImpl::get_Contrast(int32_t* contrast) {
    return params->colour.GetContrast(contrast);
}

int32_t BaseImpl::put_Gamma(int32_t gamma) {
    // The upper limit is the shared optMaxGamma, so a change there moves the limit here too.
    if (OutOfColourRange("SetGamma", gamma, 20, optMaxGamma)) return E_INVALIDARG;
    LogColourOp("%s: %d", "SetGamma", gamma);
    return params->colour.SetGamma(gamma);
}

int32_t BaseImpl::get_Gamma(int32_t* gamma) {
    return params->colour.GetGamma(gamma);
}

int32_t BaseImpl::put_Chrome(int32_t mono) {
    if (model->isMono()) return E_NOTIMPL;
    LogColourOp("%s: %d", "SetMonochrome", mono);
    LogColourOp("%s: %d", "PL_SetMono", mono);
    const HRESULT hr = params->colour.SetMono(mono != 0);
    // A failed switch returns before OnChromeChanged, so the change is announced only once it has
    // taken effect.
    if (Failed(hr)) return hr;
    OnChromeChanged();
    return S_OK;
}

int32_t BaseImpl::get_Chrome(int32_t* mono) {
    if (mono == nullptr) return E_POINTER;
    if (model->isMono()) {
        *mono = 1;
        // S_FALSE goes with a valid value of 1 here: the model is mono and put_Chrome cannot
        // change it. Callers must not treat it as a failure.
        return S_FALSE;
    }
    return params->colour.GetMono(mono);
}

int32_t BaseImpl::put_ChromeCallback(ZenvoycamChromeCallback callback, void* context) {
    // Replaces the previous callback and its context; the two belong together.
    chromeCallback = callback;
    chromeContext = context;
    return S_OK;
}

int32_t BaseImpl::get_MonoMode() {
    // The answer is in the return code: S_OK for mono, S_FALSE for colour.
    return model->isMono() ? S_OK : S_FALSE;
}

int32_t BaseImpl::put_Negative(int32_t on) {
    LogColourOp("%s: %d", "SetNegative", on);
    LogColourOp("%s: %d", "PL_SetNegative", on);
    return params->colour.SetNegative(on != 0);
}

int32_t BaseImpl::get_Negative(int32_t* on) {
    return params->colour.GetNegative(on);
}

int32_t BaseImpl::put_WhiteBalanceGain(const int32_t* gains) {
    if (model->isMono()) return E_NOTIMPL;
    if (gains == nullptr) return E_POINTER;
    // In temperature and tint mode gains are refused, while put_TempTint is refused in the other
    // mode.
    if (settings->tempTint) return E_NOTIMPL;
    LogColourOp("%s: %d, %d, %d", "PL_SetWhiteBalanceGain", gains[0], gains[1], gains[2]);
    // The caller's array is const, so the setter works on a local copy and nothing it writes there
    // reaches the caller.
    int32_t clamped[3] = {gains[0], gains[1], gains[2]};
    return params->colour.SetWhiteBalanceGain(clamped);
}

int32_t BaseImpl::get_WhiteBalanceGain(int32_t* gains) {
    if (model->isMono() || settings->tempTint) return E_NOTIMPL;
    return params->colour.GetWhiteBalanceGain(gains);
}

int32_t BaseImpl::put_TempTint(int32_t temperature, int32_t tint) {
    if (model->isMono()) return E_NOTIMPL;
    if (!settings->tempTint) {
        LogColourOp("%s: notimpl", "SetTempTint");
        return E_NOTIMPL;
    }
    // One value out of range refuses the pair: 6500 with 199 changes nothing, 2000 with 200 is
    // accepted.
    if (temperature < 2000 || temperature > 15000 || tint < 200 || tint > 2500) {
        LogColourOp("%s: out of range, %d, %d, [%d, %d], [%d, %d]", "SetTempTint", temperature, tint, 2000,
                    15000, 200, 2500);
        return E_INVALIDARG;
    }
    return params->colour.SetTempTint(temperature, tint);
}

int32_t BaseImpl::get_TempTint(int32_t* temperature, int32_t* tint) {
    if (model->isMono()) return E_NOTIMPL;
    // One of the two pointers may be null here; only a call with both null is refused, and that
    // before the mode is looked at.
    if (temperature == nullptr && tint == nullptr) return E_POINTER;
    if (!settings->tempTint) return E_NOTIMPL;
    return params->colour.GetTempTint(temperature, tint);
}

int32_t BaseImpl::put_BlackBalance(const uint16_t* offsets) {
    // The current raw format goes along with the offsets, so the call depends on the format set at
    // that moment.
    return params->colour.SetBlackBalance(offsets, params->pixelFormat);
}

int32_t BaseImpl::get_BlackBalance(uint16_t* offsets) {
    if (offsets == nullptr) return E_POINTER;
    // The getter's result is not a status, so the missing pipeline has to be caught here.
    if (!params->HasPipeline()) return E_UNEXPECTED;
    params->colour.GetBlackBalance(offsets);
    return S_OK;
}

int32_t BaseImpl::put_LevelRange(const uint16_t* low, const uint16_t* high) {
    // The null test must stay above the log call, whose arguments read four values from each array
    // even when logging is off.
    if (low == nullptr || high == nullptr) return E_POINTER;
    LogColourOp("%s: low = %hu, %hu, %hu, %hu; high = %hu, %hu, %hu, %hu", "put_LevelRange", low[0], low[1],
                low[2], low[3], high[0], high[1], high[2], high[3]);
    // Without a pipeline the range is refused, not kept for later.
    if (!params->HasPipeline()) return E_UNEXPECTED;
    params->colour.SetLevelRange(low, high);
    return S_OK;
}

int32_t BaseImpl::get_LevelRange(uint16_t* low, uint16_t* high) {
    if (low == nullptr || high == nullptr) return E_POINTER;
    return params->colour.GetLevelRange(low, high);
}

// A part's rectangle (left, top, right, bottom) handed out as the caller's record.
template <typename Read>
static HRESULT CopyRectOut(Read read, ZenvoycamRect* out) {
    if (out == nullptr) return E_POINTER;
    int32_t rect[4] = {};
    const HRESULT hr = read(rect);
    // The caller's record is written on S_OK only; with another result it keeps its old contents.
    if (hr == S_OK) *out = ZenvoycamRect{rect[0], rect[1], rect[2], rect[3]};
    return hr;
}

int32_t BaseImpl::put_AEAuxRect(const ZenvoycamRect* rect) {
    if (rect == nullptr) return E_POINTER;
    const int32_t r[4] = {rect->left, rect->top, rect->right, rect->bottom};
    return params->SetAEAuxRect(r);
}

int32_t BaseImpl::get_AEAuxRect(ZenvoycamRect* rect) {
    return CopyRectOut([this](int32_t r[4]) { return params->exposure.GetAuxRect(r); }, rect);
}

int32_t BaseImpl::put_AWBAuxRect(const ZenvoycamRect* rect) {
    if (model->isMono()) return E_NOTIMPL;
    if (rect == nullptr) return E_POINTER;
    const int32_t r[4] = {rect->left, rect->top, rect->right, rect->bottom};
    return params->SetAWBAuxRect(r);
}

int32_t BaseImpl::get_AWBAuxRect(ZenvoycamRect* rect) {
    if (model->isMono()) return E_NOTIMPL;
    // The common rectangle is the white balance one, so get_AuxRect serves both; the mono test
    // above is what this method adds.
    return get_AuxRect(rect);
}

int32_t BaseImpl::put_ABBAuxRect(const ZenvoycamRect* rect) {
    if (rect == nullptr) return E_POINTER;
    const int32_t r[4] = {rect->left, rect->top, rect->right, rect->bottom};
    return params->SetABBAuxRect(r);
}

int32_t BaseImpl::get_ABBAuxRect(ZenvoycamRect* rect) {
    return CopyRectOut([this](int32_t r[4]) { return params->colour.GetBlackBalanceRect(r); }, rect);
}

int32_t BaseImpl::put_AuxRect(const ZenvoycamRect* rect) {
    if (rect == nullptr) return E_POINTER;
    const int32_t r[4] = {rect->left, rect->top, rect->right, rect->bottom};
    // Sets exposure, white balance and black balance in turn and stops at the first failure.
    // Rectangles set before it stay set, so a failed call can leave the three different.
    const HRESULT ae = params->SetAEAuxRect(r);
    if (Failed(ae)) return ae;
    const HRESULT awb = params->SetAWBAuxRect(r);
    if (Failed(awb)) return awb;
    const HRESULT abb = params->SetABBAuxRect(r);
    if (Failed(abb)) return abb;
    // S_FALSE needs all three parts to answer S_FALSE; S_FALSE, S_OK, S_FALSE gives S_OK.
    return ae == S_FALSE && awb == S_FALSE && abb == S_FALSE ? S_FALSE : S_OK;
}

int32_t BaseImpl::get_AuxRect(ZenvoycamRect* rect) {
    // Reports the white balance rectangle for all three, so it does not show a different one set
    // through put_AEAuxRect or put_ABBAuxRect.
    return CopyRectOut([this](int32_t r[4]) { return params->colour.GetWhiteBalanceRect(r); }, rect);
}

int32_t BaseImpl::get_Flags(uint64_t* flags) {
    if (flags == nullptr) return E_POINTER;
    *flags = model->flag;
    return S_OK;
}
