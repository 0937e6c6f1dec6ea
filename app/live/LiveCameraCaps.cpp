// LiveCameraCaps.cpp - the settings a driver camera takes when it opens, and the features it proves.
#include "app/live/LiveCameraCaps.h"

#include <algorithm>

#include "driver/include/ModelFlags.h"
#include "files/SettingsStore.h"

namespace {

// The HRESULT E_NOTIMPL, cast to signed so that it compares equal to the driver's int32_t answers.
constexpr int32_t kCapsNotImplemented = static_cast<int32_t>(0x80004001u);
// Auto-exposure time damping, gain damping and over-exposure policy.
constexpr uint32_t kCapsAeOptions[] = {ZENVOYCAM_OPTION_AUTOEXP_EXPOTIME_DAMP,
                                       ZENVOYCAM_OPTION_AUTOEXP_GAIN_DAMP, ZENVOYCAM_OPTION_OVEREXP_POLICY};
constexpr uint32_t kCapsUartControl = 41;
constexpr uint32_t kCapsExpoActiveControl = 47;
constexpr int32_t kCapsAstronomyHz = 2;
constexpr int kCapsLastBaudIndex = 4;

}  // namespace

LiveCameraCaps& TheLiveCameraCaps() {
    static LiveCameraCaps caps;
    return caps;
}

bool RealtimeSetting(const SettingsStore& settings) {
    return settings.GetInt("Settings", "RealTime", 1) != 0;
}

void ToggleRealtime(SettingsStore& settings, ICam* camera) {
    const bool on = !RealtimeSetting(settings);
    settings.WriteInt("Settings", "RealTime", on ? 1 : 0);
    if (camera) camera->put_RealTime(on ? 1 : 0);
}

void OpenDriverCameraSettings(ICam* camera, const ZenvoycamModelV2* model, const SettingsStore& settings,
                              bool astronomy, LiveCameraCaps& caps) {
    // The reset comes before the null test, so that a missing camera also clears what the camera
    // before it had proved.
    caps = LiveCameraCaps{};
    if (!camera) return;
    if (settings.GetInt("Settings", "AeSheet", 1) == 0)
        for (uint32_t option : kCapsAeOptions)
            camera->put_Option(option, 0);
    camera->put_RealTime(RealtimeSetting(settings) ? 1 : 0);
    int32_t value = 0;
    // Here only the not-implemented answer counts as a missing feature; a call that fails with
    // another error still sets the flag. The value read is not used.
    caps.hasGlobalReset = camera->get_Option(ZENVOYCAM_OPTION_GLOBAL_RESET, &value) != kCapsNotImplemented;
    // The probes in this block need a model with a non-zero ioctrol and a software or external
    // trigger flag. Without a model record their flags stay false.
    if (model && model->ioctrol != 0 &&
        (model->flag & (ModelFlag::kTriggerSoftware | ModelFlag::kTriggerExternal))) {
        // Stricter than the probes around it: the query must succeed and the value it returns must
        // not be 0.
        caps.triggerMix = camera->query_Feature("triggermix", &value) >= 0 && value != 0;
        caps.hasSequencerSwitch =
            camera->get_Option(ZENVOYCAM_OPTION_SEQUENCER_ONOFF, &value) != kCapsNotImplemented;
        caps.hasExpoActiveMode =
            camera->IoControl(0, kCapsExpoActiveControl, 0, &value) != kCapsNotImplemented;
        caps.hasUart = camera->IoControl(0, kCapsUartControl, 0, &value) != kCapsNotImplemented;
        if (caps.hasUart) {
            caps.uart.enable = settings.GetInt("Settings", "UartEnable", 0) != 0;
            // The stored number is an index, not a rate, and is held to 0..4: a stored 9 becomes 4
            // and a stored -1 becomes 0.
            caps.uart.baud =
                std::clamp(settings.GetInt("Settings", "UartBaudrate", 0), 0, kCapsLastBaudIndex);
            caps.uart.lineMode = settings.GetInt("Settings", "UartLinemode", 0) != 0;
        }
    }
    if (astronomy) camera->put_HZ(kCapsAstronomyHz);
}
