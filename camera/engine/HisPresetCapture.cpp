// HisPresetCapture.cpp - taking a his device's preset values from the device and putting them back.
#include "camera/engine/HisPresetCapture.h"

#include <cstddef>

#include "platform/framehub/FramehubEngine.h"
#include "platform/framehub/VideoProcAmp.h"

namespace {

// The his property behind each preset value, in value order; 0 for the values read another way.
constexpr int32_t kHisPresetProperties[HisPreset::kValueCount] = {
    2, 3, 4, 5, 16, 17, 19, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 50, 51, 0, 0, 0, 0};
// These are positions in HisPreset::values and must match the order of kHisPresetProperties and
// HisPreset::Keys(). For example, kHisPresetProperties[16] is 31, the same number as kHisHue,
// while entries 20 and 21 are 0 because gain and negative go through calls of their own.
constexpr size_t kValueAutoExposure = 6, kValueHue = 16, kValueGain = 20, kValueNegative = 21;
constexpr int32_t kHisHue = 31;
// Gain flags of the amplifier.
constexpr int32_t kGainAutomatic = 1, kGainManual = 2;

// A failed query and a range whose minimum is not below its maximum both count as no hue, so
// capture leaves the value unread and apply skips it.
bool HueRangeKnown(FramehubHandle handle) {
    int32_t minimum = 0, maximum = 0, def = 0;
    return framehub_range_his(handle, kHisHue, &minimum, &maximum, &def) >= 0 && minimum < maximum;
}

IVideoProcAmp* Amplifier(FramehubHandle handle) {
    return static_cast<IVideoProcAmp*>(framehub_get_interface(handle, kIidVideoProcAmp));
}

}  // namespace

// The preset starts with every value at kHisNotRead, and failed property reads leave it so. Values
// 22 and 23 have neither a property nor a call of their own here, so they stay kHisNotRead.
HisPreset CaptureHisPreset(FramehubHandle handle) {
    HisPreset preset;
    for (size_t i = 0; i < HisPreset::kValueCount; ++i) {
        const int32_t property = kHisPresetProperties[i];
        if (property == 0 || (i == kValueHue && !HueRangeKnown(handle))) continue;
        int32_t value = 0;
        if (framehub_get_his(handle, property, &value) >= 0) preset.values[i] = value;
    }
    preset.values[kValueNegative] = framehub_get_negative(handle);
    int32_t gain = 0, flags = 0;
    if (IVideoProcAmp* amp = Amplifier(handle); amp && amp->get_Gain(&gain, &flags) >= 0)
        preset.values[kValueGain] = gain;
    return preset;
}

void ApplyHisPreset(FramehubHandle handle, const HisPreset& preset) {
    for (size_t i = 0; i < HisPreset::kValueCount; ++i) {
        const int32_t property = kHisPresetProperties[i];
        if (property == 0 || preset.values[i] == HisPreset::kHisNotRead) continue;
        // A device whose hue range is empty has no hue to set.
        if (i == kValueHue && !HueRangeKnown(handle)) continue;
        framehub_put_his(handle, property, preset.values[i]);
    }
    if (preset.values[kValueNegative] != HisPreset::kHisNotRead)
        framehub_put_negative(handle, preset.values[kValueNegative]);
    if (preset.values[kValueGain] == HisPreset::kHisNotRead) return;
    // An auto-exposure value of 0 sends the gain as manual; any other value, kHisNotRead included,
    // sends it as automatic.
    if (IVideoProcAmp* amp = Amplifier(handle))
        amp->put_Gain(preset.values[kValueGain],
                      preset.values[kValueAutoExposure] == 0 ? kGainManual : kGainAutomatic);
}

// The property defaults go in first and auto exposure is read back afterwards, because the gain
// flag has to follow the state the device is in by then. A property whose range query fails is
// left as it is.
void ApplyHisDefaults(FramehubHandle handle) {
    for (const int32_t property : kHisPresetProperties) {
        int32_t minimum = 0, maximum = 0, def = 0;
        if (property != 0 && framehub_range_his(handle, property, &minimum, &maximum, &def) >= 0)
            framehub_put_his(handle, property, def);
    }
    framehub_put_negative(handle, 0);
    int32_t automatic = 0;
    framehub_get_his(handle, kHisPresetProperties[kValueAutoExposure], &automatic);
    int32_t minimum = 0, maximum = 0, step = 0, def = 0, flags = 0;
    if (IVideoProcAmp* amp = Amplifier(handle);
        amp && amp->getRange_Gain(&minimum, &maximum, &step, &def, &flags) >= 0)
        amp->put_Gain(def, automatic == 0 ? kGainManual : kGainAutomatic);
}
