// Reading and writing the pipeline's settings in the camera's settings store.
#include "driver/pipeline/PipelineCfg.h"

#include <algorithm>
#include <cstdio>

#include "driver/core/CfgStore.h"
#include "driver/core/ModelInfo.h"
#include "driver/pipeline/ImageSetters.h"
#include "driver/pipeline/Orientation.h"
#include "driver/pipeline/calibration/DefectThresholds.h"
#include "driver/pipeline/tone/HueSatTables.h"
#include "driver/pipeline/tone/ToneTables.h"

namespace {

// Moves the pipeline's settings record between memory and the camera's settings store, and
// rebuilds the state derived from it. Loading reads each key with a default and mostly a range,
// then ends in PL_RefreshFromSettings, which turns the record into pixel rectangles, white balance
// and tables. Saving writes the record back under the same key names, but takes the rectangles
// from the pixel values and converts them to frame-relative units first. Both directions share the
// key arrays and the packing of white balance into two words, so a change to one side needs the
// same change on the other. Model flags and the gain range decide which keys take part.
constexpr int64_t kRectUnits = 10000000;
// With either of these bits CG may be 0 to 2, otherwise 0 or 1. The key is read at all only for a
// model that matches kCfgModelCgAny.
constexpr uint64_t kCfgModelCgWide = (uint64_t{1} << 35) | (uint64_t{1} << 56);
constexpr uint64_t kCfgModelCgAny = ModelFlag::kCg | (uint64_t{1} << 35);
// Bits 24 to 30 must be clear in a stored pseudo colour; bit 31 is left out of the mask and may be
// set.
constexpr uint32_t kPseudoBadBits = 0x7F000000;

// The order left, top, right, bottom is shared by the defaults in LoadRectKeys and the width,
// height, width, height sizes of the conversions. Reordering the keys alone would swap
// coordinates.
const char* const kAeRectKeys[4] = {"AERectLeft", "AERectTop", "AERectRight", "AERectBottom"};
const char* const kAwbRectKeys[4] = {"AWBRectLeft", "AWBRectTop", "AWBRectRight", "AWBRectBottom"};
const char* const kAbbRectKeys[4] = {"ABBRectLeft", "ABBRectTop", "ABBRectRight", "ABBRectBottom"};
const char* const kWbGainKeys[3] = {"WBGainR", "WBGainG", "WBGainB"};

void LoadRectKeys(CfgStore& store, const char* const* keys, int32_t* rect) {
    const int32_t defaults[4] = {kRectDefaultLow, kRectDefaultLow, kRectDefaultHigh, kRectDefaultHigh};
    for (int i = 0; i < 4; ++i)
        rect[i] = store.GetRectCoord(keys[i], defaults[i]);
}

// `relative` is an output as well: callers pass the rectangle of the settings record, so saving
// also brings the record in line with the pixel rectangle.
void SaveRectKeys(CfgStore& store, const char* const* keys, const int32_t* pixels, int32_t width,
                  int32_t height, int32_t* relative) {
    PL_RectToRelative(pixels, width, height, relative);
    for (int i = 0; i < 4; ++i)
        store.PutRectCoord(keys[i], relative[i]);
}

void SetFlagBit(uint32_t& flags, uint32_t bit, bool on) {
    flags = on ? (flags | bit) : (flags & ~bit);
}

// A value with a forbidden bit is replaced as a whole, not masked: 0x01000000 gives 0, while
// 0x80FF0000 is kept.
uint32_t LoadPseudoColour(CfgStore& store, const char* key) {
    const uint32_t value = store.GetUIntAny(key, 0);
    return (value & kPseudoBadBits) ? 0 : value;
}

// Monochrome models get fixed values and never touch the colour keys. For the others, the meaning
// of wbWord1 and wbWord2 depends on tempTint: temperature and tint, or three packed gains.
template <typename T>
void LoadColourBlock(Pipeline<T>& p, CfgStore& store) {
    PipelineSettings& s = p.settings;
    if (p.modelInfo->isMono()) {
        s.wbWord1 = 6503;
        s.wbWord2 = 1000;
        s.hue = 0;
        s.saturation = 128;
        s.brightness = 0;
        s.mono = 1;
        s.awbContinuous = 0;
        return;
    }
    if (p.tempTint) {
        s.wbWord1 = static_cast<int32_t>(store.GetUInt("WhiteBalanceTemp", 6503, 2000, 15000));
        s.wbWord2 = static_cast<int32_t>(store.GetUInt("WhiteBalanceTint", 1000, 200, 2500));
    } else {
        int32_t gains[3];
        for (int c = 0; c < 3; ++c)
            gains[c] = store.GetIntRange(kWbGainKeys[c], 0, -127, 127);
        // Adding 128 makes each gain 1 to 255, so no sign bit spills into its neighbour. Red takes
        // the low 16 bits, green the high 16, blue the second word. Gains 10, 0, -5 become 138 |
        // (128 << 16) = 8388746 and 123.
        s.wbWord1 = (gains[0] + 128) | ((gains[1] + 128) << 16);
        s.wbWord2 = gains[2] + 128;
    }
    s.hue = store.GetIntRange("Hue", 0, -180, 180);
    s.saturation = store.GetIntRange("Saturation", 128, 0, 255);
    s.brightness = store.GetIntRange("Brightness", 0, -255, 255);
    s.mono = static_cast<uint8_t>(store.GetIntRange("MonochromeEnable", 0, 0, 1));
    s.awbContinuous = store.GetInt("AwbContinuous", 0);
}

template <typename T>
void LoadFlagKeys(Pipeline<T>& p, CfgStore& store) {
    PipelineSettings& s = p.settings;
    const ModelInfo& model = *p.modelInfo;
    SetFlagBit(s.flags, PipelineFlag::kNegative,
               store.GetUInt("Negative", s.flags & PipelineFlag::kNegative, 0, 1) != 0);
    // The default comes from the model, and a model without the flag keeps whatever the record
    // already holds.
    if (model.flag & ModelFlag::kLowNoise)
        SetFlagBit(s.flags, PipelineFlag::kLowNoise, store.GetUInt("LowNoise", model.defLowNoise, 0, 1) != 0);
    if (model.flag & kCfgModelCgAny) {
        const uint32_t cg = store.GetUInt("CG", model.defCg, 0, (model.flag & kCfgModelCgWide) ? 2 : 1);
        // CG is a two-bit number spread over two flags: 1 sets kCgLow, 2 sets kCgHigh, 0 clears
        // both.
        SetFlagBit(s.flags, PipelineFlag::kCgLow, (cg & 1) != 0);
        SetFlagBit(s.flags, PipelineFlag::kCgHigh, (cg & 2) != 0);
    }
    // Only the exact angles 90, 180 and 270 set a flag; another number, such as 45, sets none.
    const uint32_t rotate = store.GetULong("Rotate", 0, 0, UINT32_MAX);
    if (rotate == 90) s.flags |= PipelineFlag::kRotate90;
    if (rotate == 180) s.flags |= PipelineFlag::kRotate180;
    if (rotate == 270) s.flags |= PipelineFlag::kRotate270;
    const uint32_t toneMap = store.GetULong("ToneMapping", 2, 0, 2);
    // Both bits are cleared first so that at most one tone mapping is on afterwards, whatever the
    // record held before.
    s.flags &= ~(PipelineFlag::kToneMap1 | PipelineFlag::kToneMap2);
    if (toneMap == 1) s.flags |= PipelineFlag::kToneMap1;
    if (toneMap == 2) s.flags |= PipelineFlag::kToneMap2;
}

}  // namespace

// Reads the record and changes only what is derived from it. The frame size, model and tempTint
// must already be set, as the rectangles and the white-balance branch depend on them.
template <typename T>
void PL_RefreshFromSettings(Pipeline<T>& p) {
    const PipelineSettings& s = p.settings;
    PL_RectToPixels(s.aeRect, p.width, p.height, p.aeRectPx);
    PL_RectToPixels(s.awbRect, p.width, p.height, p.awbRectPx);
    PL_RectToPixels(s.abbRect, p.width, p.height, p.abbRectPx);
    if (p.tempTint) {
        PL_SetTempTint(p, s.wbWord1, s.wbWord2);
    } else {
        // Undoes the packing of LoadColourBlock: 8388746 and 123 give back 10, 0 and -5.
        int32_t gains[3] = {(s.wbWord1 & 0xFFFF) - 128, ((s.wbWord1 >> 16) & 0xFFFF) - 128, s.wbWord2 - 128};
        PL_SetWhiteBalanceGain(p, gains);
    }
    PL_UpdateLut(p);
    const ModelInfo& model = *p.modelInfo;
    // This table is built only for models with curveCaps, and among those with the kIsp flag only
    // when cpuLut is on.
    if (model.curveCaps && (!(model.flag & ModelFlag::kIsp) || p.cpuLut)) PL_UpdateDownscaleLut(p);
    PL_UpdateHueSatMatrix(p);
}

// The product needs 64 bits: 10,000,000 times a width of 1920 is far beyond int32_t. The division
// truncates, so 2,500,000 gives pixel 480, and 3,333,333 gives 639 rather than 640.
void PL_RectToPixels(const int32_t* relative, int32_t width, int32_t height, int32_t* pixels) {
    const int32_t sizes[4] = {width, height, width, height};
    for (int i = 0; i < 4; ++i)
        pixels[i] = static_cast<int32_t>(int64_t{relative[i]} * sizes[i] / kRectUnits);
}

// Truncates as well, so a round trip may not return the first number: 3,333,333 becomes pixel 639,
// which comes back as 3,328,125. A size of zero or less gives 0 instead of a division by zero.
void PL_RectToRelative(const int32_t* pixels, int32_t width, int32_t height, int32_t* relative) {
    const int32_t sizes[4] = {width, height, width, height};
    for (int i = 0; i < 4; ++i)
        relative[i] = sizes[i] > 0 ? static_cast<int32_t>(int64_t{pixels[i]} * kRectUnits / sizes[i]) : 0;
}

// Without a store it returns at once, and the refresh is skipped too. The record must hold its
// defaults beforehand, because several keys below use the current field as their default. The
// exposure limits and the frame size must be set as well.
template <typename T>
void PL_LoadCfg(Pipeline<T>& p) {
    if (!p.cfgStore) return;
    CfgStore& store = *p.cfgStore;
    PipelineSettings& s = p.settings;
    const ModelInfo& model = *p.modelInfo;
    if (!model.isMono()) {
        s.videoDemosaic = store.GetByte("VideoDemosaic");
        // An out-of-range method number falls back to 0 instead of being clamped to 4.
        if (s.videoDemosaic > 4) s.videoDemosaic = 0;
        s.stillDemosaic = store.GetByte("StillDemosaic");
        if (s.stillDemosaic > 4) s.stillDemosaic = 0;
    }
    s.aeEnable = store.GetIntRange("AutoExposureEnable", p.aeDefault, 0, 1);
    s.aeTarget = store.GetUChar("AutoExposureTarget", 120, 16, 220);
    const uint32_t percent = store.GetUInt("AePercent", 0, 0, 100);
    // 100 is turned into 0, so the field holds 0 to 99.
    s.aePercent = percent >= 100 ? 0 : static_cast<uint8_t>(percent);
    if (p.antiShutterCapable)
        s.antiShutter = static_cast<uint8_t>(store.GetUInt("AntiShutterEffect", model.defAntiShutter, 0, 1));
    char expoKey[32] = "ExposureTime";
    // Models with expoTable keep one exposure time per resolution: index 2 uses the key
    // "ExposureTime2". PL_SaveCfg must build the same name.
    if (model.expoTable)
        std::snprintf(expoKey, sizeof expoKey, "ExposureTime%d", static_cast<int>(p.resolutionIndex));
    s.expoTime = store.GetUInt(expoKey, p.expoDefault, p.expoMin, p.expoMax);
    // The last-used exposure, and the gain below, start equal to the loaded values.
    p.lastExpo = s.expoTime;
    // An empty gain range means the model has no adjustable gain, so the gain fields stay as they
    // are.
    if (model.gainMin < model.gainMax) {
        s.gain = store.GetUShort("ExposureAGain", model.gainDef, model.gainMin, model.gainMax);
        p.lastGain = s.gain;
    }
    LoadColourBlock(p, store);
    s.contrast = store.GetIntRange("Contrast", 0, -255, 255);
    // The max keeps the upper limit from dropping below the lower one: a maxGamma of 10 gives the
    // range 20 to 20.
    s.gamma = store.GetIntRange("Gamma", 100, 20, std::max(20, p.maxGamma));
    // The store's flips (library options "HFlip" and "VFlip", open arguments "hflip" and "vflip") are the
    // ones a camera starts with until it has a flip stored.
    const uint32_t startFlip =
        (store.hFlip ? zv::kFlipHorizontal : 0) | (store.vFlip ? zv::kFlipVertical : 0);
    s.mirror = static_cast<uint8_t>(
        store.GetUInt("MirrorDirection", startFlip, 0, zv::kFlipHorizontal | zv::kFlipVertical));
    if (model.gainMin < model.gainMax) s.aePolicy = store.GetUChar("AePolicy", s.aePolicy, 0, 3);
    s.aeThreshold = store.GetUChar("AeThreshold", static_cast<uint8_t>(s.aeThreshold), 2, 15);
    // The working threshold starts from the loaded one and has to be set after it.
    p.aeThresholdNow = s.aeThreshold;
    s.aeThldTrigger = store.GetUChar("AeThldTrigger", static_cast<uint8_t>(s.aeThldTrigger), 2, 64);
    s.expoTimeDamp = store.GetUShort("ExpoTimeDamp", s.expoTimeDamp, 0, 1000);
    s.expoGainDamp = store.GetUShort("ExpoGainDamp", s.expoGainDamp, 0, 1000);
    s.overexposure = store.GetUShort("Overexposure", s.overexposure, 0, 1000);
    LoadRectKeys(store, kAeRectKeys, s.aeRect);
    LoadRectKeys(store, kAwbRectKeys, s.awbRect);
    LoadRectKeys(store, kAbbRectKeys, s.abbRect);
    s.lightFrequency = store.GetUChar("HZ50", s.lightFrequency, 0, 2);
    LoadFlagKeys(p, store);
    s.defectT1 = store.GetUChar(kDefectT1Key, 0, 0, kLargestDefectThreshold);
    s.defectT2 = store.GetUChar(kDefectT2Key, 0, 0, kLargestDefectThreshold);
    s.pseudoStart = LoadPseudoColour(store, "PseudoStart");
    s.pseudoEnd = LoadPseudoColour(store, "PseudoEnd");
    s.pseudoEnable = static_cast<int8_t>(store.GetPseudoEnable());
    // Must stay last, since it derives pixels, white balance and tables from the fields filled
    // above.
    PL_RefreshFromSettings(p);
}

// Does nothing without a store. The record is not purely input here: the rectangles in it may be
// rewritten by SaveRectKeys.
template <typename T>
void PL_SaveCfg(Pipeline<T>& p) {
    if (!p.cfgStore) return;
    CfgStore& store = *p.cfgStore;
    PipelineSettings& s = p.settings;
    const ModelInfo& model = *p.modelInfo;
    const bool colour = !model.isMono();
    const bool hasGain = model.gainMax > model.gainMin;
    if (colour) {
        store.PutUChar("VideoDemosaic", s.videoDemosaic);
        store.PutUChar("StillDemosaic", s.stillDemosaic);
    }
    store.PutUChar("AutoExposureTarget", s.aeTarget);
    store.PutInt("AutoExposureEnable", s.aeEnable);
    store.PutUChar("AePercent", s.aePercent);
    if (p.antiShutterCapable) store.PutUChar("AntiShutterEffect", s.antiShutter);
    char expoKey[32] = "ExposureTime";
    if (model.expoTable)
        std::snprintf(expoKey, sizeof expoKey, "ExposureTime%d", static_cast<int>(p.resolutionIndex));
    store.PutUInt(expoKey, s.expoTime);
    if (hasGain) store.PutUShort("ExposureAGain", s.gain);
    if (colour) {
        if (p.tempTint) {
            store.PutInt("WhiteBalanceTemp", s.wbWord1);
            store.PutInt("WhiteBalanceTint", s.wbWord2);
        } else {
            // The store holds signed gains, so the offset of 128 is taken off again: a second word
            // of 123 is written as -5.
            const int32_t gains[3] = {s.wbWord1 & 0xFFFF, (s.wbWord1 >> 16) & 0xFFFF, s.wbWord2};
            for (int c = 0; c < 3; ++c)
                store.PutInt(kWbGainKeys[c], gains[c] - 128);
        }
        store.PutInt("Hue", s.hue);
        store.PutInt("Saturation", s.saturation);
        store.PutInt("Brightness", s.brightness);
        store.PutUChar("MonochromeEnable", s.mono);
        store.PutInt("AwbContinuous", s.awbContinuous);
    }
    store.PutInt("Contrast", s.contrast);
    store.PutInt("Gamma", s.gamma);
    store.PutUInt("MirrorDirection", s.mirror);
    if (hasGain) store.PutUChar("AePolicy", s.aePolicy);
    store.PutInt("AeThreshold", static_cast<int32_t>(s.aeThreshold));
    store.PutInt("AeThldTrigger", static_cast<int32_t>(s.aeThldTrigger));
    store.PutUShort("ExpoTimeDamp", s.expoTimeDamp);
    store.PutUShort("ExpoGainDamp", s.expoGainDamp);
    store.PutUShort("Overexposure", s.overexposure);
    // A rectangle is written only once its flag says it was set; otherwise its keys are left
    // alone.
    if (p.aeRectSet) SaveRectKeys(store, kAeRectKeys, p.aeRectPx, p.width, p.height, s.aeRect);
    if (colour && p.awbRectSet) SaveRectKeys(store, kAwbRectKeys, p.awbRectPx, p.width, p.height, s.awbRect);
    if (p.abbRectSet) SaveRectKeys(store, kAbbRectKeys, p.abbRectPx, p.width, p.height, s.abbRect);
    store.PutUInt("HZ50", s.lightFrequency);
    store.PutInt("Negative", (s.flags & PipelineFlag::kNegative) ? 1 : 0);
    if (model.flag & ModelFlag::kLowNoise)
        store.PutInt("LowNoise", (s.flags & PipelineFlag::kLowNoise) ? 1 : 0);
    // One number is stored, so if several rotation flags were set, 90 would win over 180 and 180
    // over 270.
    const uint32_t rotate = (s.flags & PipelineFlag::kRotate90)    ? 90
                            : (s.flags & PipelineFlag::kRotate180) ? 180
                            : (s.flags & PipelineFlag::kRotate270) ? 270
                                                                   : 0;
    store.PutULong("Rotate", rotate);
    // 0 is written explicitly when neither flag is set, because loading defaults to 2 and would
    // otherwise turn tone mapping on.
    const uint32_t toneMap = (s.flags & PipelineFlag::kToneMap1)   ? 1
                             : (s.flags & PipelineFlag::kToneMap2) ? 2
                                                                   : 0;
    store.PutULong("ToneMapping", toneMap);
    if (model.flag & ModelFlag::kCg)
        store.PutUChar("CG", static_cast<uint8_t>(((s.flags & PipelineFlag::kCgHigh) ? 2 : 0) +
                                                  ((s.flags & PipelineFlag::kCgLow) ? 1 : 0)));
    store.PutUChar(kDefectT1Key, s.defectT1);
    store.PutUChar(kDefectT2Key, s.defectT2);
    store.PutUInt("PseudoStart", s.pseudoStart);
    store.PutUInt("PseudoEnd", s.pseudoEnd);
    store.PutPseudoEnable(s.pseudoEnable);
}

// The templates are defined in this source file, so other sources can link only against the sample
// types instantiated here.
template void PL_RefreshFromSettings<uint8_t>(Pipeline<uint8_t>&);
template void PL_RefreshFromSettings<uint16_t>(Pipeline<uint16_t>&);
template void PL_LoadCfg<uint8_t>(Pipeline<uint8_t>&);
template void PL_LoadCfg<uint16_t>(Pipeline<uint16_t>&);
template void PL_SaveCfg<uint8_t>(Pipeline<uint8_t>&);
template void PL_SaveCfg<uint16_t>(Pipeline<uint16_t>&);
