// ColourBlackBalance.cpp - the colour part's black balance: the values the pipeline applies, the ones kept
// per pixel format in the settings store, and their carry-over when the pipeline is re-created for another
// format.
#include <algorithm>
#include <cstdio>
#include <string>

#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/PlBase.h"
#include "driver/device/colour/ColourControl.h"
#include "driver/pipeline/PixelKinds.h"

namespace {

constexpr uint32_t kEightBits = 8;
constexpr uint16_t kEightBitTop = 255;
constexpr char kBlackKeys[3][8] = {"BBR%u", "BBG%u", "BBB%u"};
constexpr int kGreen = 1;

uint16_t BlackBalanceTop(uint8_t format) {
    const uint32_t bits = PixelKindBits(format);
    return bits <= kEightBits ? kEightBitTop : static_cast<uint16_t>((1u << bits) - 1);
}

std::string BlackKey(int channel, uint8_t format) {
    char key[16];
    std::snprintf(key, sizeof key, kBlackKeys[channel], static_cast<unsigned>(format));
    return key;
}

}  // namespace

void ColourControl::LoadBlackBalance(uint16_t values[3], uint8_t format) {
    const uint16_t top = BlackBalanceTop(format);
    if (layer_.model->isMono()) {
        const uint16_t level =
            layer_.store->GetUShort(BlackKey(kGreen, format).c_str(), values[kGreen], 0, top);
        std::fill_n(values, 3, level);
        return;
    }
    for (int c = 0; c < 3; ++c)
        values[c] = layer_.store->GetUShort(BlackKey(c, format).c_str(), values[c], 0, top);
}

void ColourControl::SaveBlackBalance(const uint16_t values[3], uint8_t format) {
    for (int c = 0; c < 3; ++c) {
        if (layer_.model->isMono() && c != kGreen) continue;
        layer_.store->PutUShort(BlackKey(c, format).c_str(), values[c]);
    }
}

void ColourControl::SetBlackBalance(const uint16_t values[3]) {
    if (!layer_.HasPipeline()) return;
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: %d, %d, %d", "PL_SetBlackBalance", values[0], values[1], values[2]);
    layer_.WithPipeline([values](auto& p) {
        for (int c = 0; c < 3; ++c)
            p.settings.blackOffset[c] = static_cast<int16_t>(values[c]);
    });
}

uint8_t ColourControl::GetBlackBalance(uint16_t values[3]) {
    return layer_.WithPipeline([values](auto& p) {
        for (int c = 0; c < 3; ++c)
            values[c] = static_cast<uint16_t>(p.settings.blackOffset[c]);
        return p.pixelKind;
    });
}

// The pipeline's values belong to the format it was built for, which a switch while stopped has not
// changed yet.
void ColourControl::SaveAppliedBlackBalance() {
    if (!layer_.HasPipeline()) return;
    uint16_t values[3] = {};
    const uint8_t format = GetBlackBalance(values);
    SaveBlackBalance(values, format);
}

// From an 8-bit pipeline the values are scaled up to the new format's depth. From a deeper one they are
// scaled to it and then give way to what the store keeps for the new format, so each format finds its own
// balance again.
void ColourControl::CarryBlackBalance(uint16_t values[3], uint8_t newFormat) {
    const bool fromEight = layer_.pipe8 != nullptr;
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
}
