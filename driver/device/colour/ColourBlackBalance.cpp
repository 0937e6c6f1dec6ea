// ColourBlackBalance.cpp - the colour part's black balance: the values the pipeline applies, their check, the
// one-push result, the values kept per pixel format in the settings store, and their carry-over when the
// pipeline is re-created for another format.
#include <algorithm>
#include <cstdio>
#include <string>

#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/colour/ColourControl.h"
#include "driver/pipeline/PixelKinds.h"

namespace {

constexpr uint32_t kEightBits = 8;
constexpr uint16_t kEightBitTop = 255;
constexpr uint32_t kEightBitLimit = 256;
constexpr char kBlackKeys[3][8] = {"BBR%u", "BBG%u", "BBB%u"};
constexpr int kGreen = 1;

uint16_t BlackBalanceTop(uint8_t format) {
    const uint32_t bits = PixelKindBits(format);
    return bits <= kEightBits ? kEightBitTop : static_cast<uint16_t>((1u << bits) - 1);
}

// The first value past the largest a caller may set: the model's raw depth for a deep format.
uint32_t BlackBalanceLimit(const ModelInfo& model, uint8_t format) {
    if (model.maxBitDepth <= kEightBits || PixelKindBits(format) <= kEightBits) return kEightBitLimit;
    const uint64_t f = model.flag;
    return (f & ModelFlag::kAny10)   ? 1024
           : (f & ModelFlag::kRaw11) ? 2048
           : (f & ModelFlag::kAny12) ? 4096
           : (f & ModelFlag::kRaw14) ? 16384
                                     : 65536;
}

// Every black balance a caller or the store gives the pipeline is logged; a measured one is not.
void LogBlackBalance(const uint16_t values[3]) {
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: %d, %d, %d", "PL_SetBlackBalance", values[0], values[1], values[2]);
}

std::string BlackKey(int channel, uint8_t format) {
    char key[16];
    std::snprintf(key, sizeof key, kBlackKeys[channel], static_cast<unsigned>(format));
    return key;
}

}  // namespace

void ColourControl::LoadBlackBalance(uint16_t values[3], uint8_t format) {
    const uint16_t top = BlackBalanceTop(format);
    CfgStore& store = host_.Store();
    if (host_.Model().isMono()) {
        const uint16_t level = store.GetUShort(BlackKey(kGreen, format).c_str(), values[kGreen], 0, top);
        std::fill_n(values, 3, level);
        return;
    }
    for (int c = 0; c < 3; ++c)
        values[c] = store.GetUShort(BlackKey(c, format).c_str(), values[c], 0, top);
}

void ColourControl::SaveBlackBalance(const uint16_t values[3], uint8_t format) {
    for (int c = 0; c < 3; ++c) {
        if (host_.Model().isMono() && c != kGreen) continue;
        host_.Store().PutUShort(BlackKey(c, format).c_str(), values[c]);
    }
}

void ColourControl::ApplyBlackBalance(const uint16_t values[3]) {
    WithPipeline(host_, [values](auto& p) {
        for (int c = 0; c < 3; ++c)
            p.settings.blackBalance[c] = static_cast<int16_t>(values[c]);
    });
}

HRESULT ColourControl::SetBlackBalance(const uint16_t values[3], uint8_t format) {
    if (values == nullptr) return E_POINTER;
    if (host_.Model().isMono() && (values[0] != values[1] || values[1] != values[2])) return E_INVALIDARG;
    const uint32_t limit = BlackBalanceLimit(host_.Model(), format);
    if (std::any_of(values, values + 3, [limit](uint16_t v) { return v >= limit; })) return E_INVALIDARG;
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    LogBlackBalance(values);
    ApplyBlackBalance(values);
    return S_OK;
}

uint8_t ColourControl::GetBlackBalance(uint16_t values[3]) {
    return WithPipeline(host_, [values](auto& p) {
        for (int c = 0; c < 3; ++c)
            values[c] = static_cast<uint16_t>(p.settings.blackBalance[c]);
        return p.pixelKind;
    });
}

// Runs on the pipeline thread, from the frame that was measured.
void ColourControl::ReportBlackBalance(const int16_t* measured) {
    if (!HasPipeline(host_)) return;
    if (measured != nullptr) {
        const uint16_t values[3] = {static_cast<uint16_t>(measured[0]), static_cast<uint16_t>(measured[1]),
                                    static_cast<uint16_t>(measured[2])};
        ApplyBlackBalance(values);
        if (WithPipeline(host_, [](auto& p) { return p.ispBlackBalance; }))
            host_.SendIspBlackBalance(measured);
    }
    int16_t levels[3];
    WithPipeline(host_, [&levels](auto& p) { std::copy_n(p.settings.blackBalance, 3, levels); });
    black_.Take(static_cast<const int16_t*>(levels));
}

void ColourControl::ApplyStoredBlackBalance(uint8_t format) {
    uint16_t values[3] = {};
    LoadBlackBalance(values, format);
    if (!HasPipeline(host_)) return;
    LogBlackBalance(values);
    ApplyBlackBalance(values);
}

void ColourControl::KeepPresetBlackBalance(const PipelineSettings& record, uint8_t format) {
    uint16_t values[3];
    for (int c = 0; c < 3; ++c)
        values[c] = static_cast<uint16_t>(record.blackBalance[c]);
    SaveBlackBalance(values, format);
}

// The pipeline's values belong to the format it was built for, which a switch while stopped has not
// changed yet.
void ColourControl::SaveAppliedBlackBalance() {
    if (!HasPipeline(host_)) return;
    uint16_t values[3] = {};
    const uint8_t format = GetBlackBalance(values);
    SaveBlackBalance(values, format);
}

// From an 8-bit pipeline the values are scaled up to the new format's depth. From a deeper one they are
// scaled to it and then give way to what the store keeps for the new format, so each format finds its own
// balance again.
void ColourControl::CarryBlackBalance(PipelineSettings& next, uint8_t newFormat) {
    const bool fromEight = host_.Pipe8() != nullptr;
    uint16_t values[3] = {};
    const uint8_t oldFormat = GetBlackBalance(values);
    SaveBlackBalance(values, oldFormat);
    const int oldBits = fromEight ? kEightBits : std::max<int>(PixelKindBits(oldFormat), kEightBits);
    const int newBits = std::max<int>(PixelKindBits(newFormat), kEightBits);
    const uint16_t top = BlackBalanceTop(newFormat);
    for (int c = 0; c < 3; ++c) {
        const uint32_t scaled = newBits >= oldBits ? uint32_t{values[c]} << (newBits - oldBits)
                                                   : uint32_t{values[c]} >> (oldBits - newBits);
        values[c] = static_cast<uint16_t>(std::min<uint32_t>(scaled, top));
    }
    if (!fromEight) LoadBlackBalance(values, newFormat);
    LogBlackBalance(values);
    for (int c = 0; c < 3; ++c)
        next.blackBalance[c] = static_cast<int16_t>(values[c]);
}
