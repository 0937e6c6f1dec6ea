// UvcDevice - the camera-control and video-amplifier interfaces of a UVC camera over its four controls.
#include "platform/framehub/UvcDevice.h"

#include "platform/framehub/SimUvcDevice.h"
#include "platform/framehub/V4l2Device.h"

namespace {

constexpr int32_t kUvcInvalidArg = static_cast<int32_t>(0x80070057);
constexpr int32_t kUvcNotImpl = static_cast<int32_t>(0x80004001);

// The control of an amplifier picture property; false for a property no UVC control answers.
bool UvcPictureControl(int32_t property, UvcControl* control) {
    switch (property) {
        case kAmpBrightness:
            *control = UvcControl::Brightness;
            return true;
        case kAmpContrast:
            *control = UvcControl::Contrast;
            return true;
        case kAmpHue:
            *control = UvcControl::Hue;
            return true;
        case kAmpSaturation:
            *control = UvcControl::Saturation;
            return true;
        case kAmpSharpness:
            *control = UvcControl::Sharpness;
            return true;
        case kAmpGamma:
            *control = UvcControl::Gamma;
            return true;
        case kAmpPowerLineFrequency:
            *control = UvcControl::PowerLineFrequency;
            return true;
        default:
            return false;
    }
}

}  // namespace

int32_t UvcDevice::RangeOf(UvcControl control, int32_t* minimum, int32_t* maximum, int32_t* step,
                           int32_t* defaultValue, int32_t* flags) {
    if (!minimum || !maximum || !step || !defaultValue || !flags) return kUvcInvalidArg;
    UvcRange range;
    const int32_t hr = ControlRange(control, &range);
    if (hr < 0) return hr;
    *minimum = range.minimum;
    *maximum = range.maximum;
    *step = range.step;
    *defaultValue = range.defaultValue;
    *flags = range.flags;
    return 0;
}

int32_t UvcDevice::getRange_Gain(int32_t* minimum, int32_t* maximum, int32_t* step, int32_t* defaultValue,
                                 int32_t* flags) {
    return RangeOf(UvcControl::Gain, minimum, maximum, step, defaultValue, flags);
}

int32_t UvcDevice::get_Gain(int32_t* value, int32_t* flags) {
    return value && flags ? ControlGet(UvcControl::Gain, value, flags) : kUvcInvalidArg;
}

int32_t UvcDevice::put_Gain(int32_t value, int32_t flags) {
    return ControlPut(UvcControl::Gain, value, flags);
}

int32_t UvcDevice::getRange_WhiteBalance(int32_t* minimum, int32_t* maximum, int32_t* step,
                                         int32_t* defaultValue, int32_t* flags) {
    return RangeOf(UvcControl::WhiteBalance, minimum, maximum, step, defaultValue, flags);
}

int32_t UvcDevice::get_WhiteBalance(int32_t* value, int32_t* flags) {
    return value && flags ? ControlGet(UvcControl::WhiteBalance, value, flags) : kUvcInvalidArg;
}

int32_t UvcDevice::put_WhiteBalance(int32_t value, int32_t flags) {
    return ControlPut(UvcControl::WhiteBalance, value, flags);
}

int32_t UvcDevice::getRange_Property(int32_t property, int32_t* minimum, int32_t* maximum, int32_t* step,
                                     int32_t* defaultValue, int32_t* flags) {
    UvcControl control;
    if (!UvcPictureControl(property, &control)) return kUvcNotImpl;
    return RangeOf(control, minimum, maximum, step, defaultValue, flags);
}

int32_t UvcDevice::get_Property(int32_t property, int32_t* value, int32_t* flags) {
    UvcControl control;
    if (!UvcPictureControl(property, &control)) return kUvcNotImpl;
    return value && flags ? ControlGet(control, value, flags) : kUvcInvalidArg;
}

int32_t UvcDevice::put_Property(int32_t property, int32_t value, int32_t flags) {
    UvcControl control;
    if (!UvcPictureControl(property, &control)) return kUvcNotImpl;
    return ControlPut(control, value, flags);
}

int32_t UvcDevice::getRange_Exposure(int32_t* minimum, int32_t* maximum, int32_t* step, int32_t* defaultValue,
                                     int32_t* flags) {
    return RangeOf(UvcControl::Exposure, minimum, maximum, step, defaultValue, flags);
}

int32_t UvcDevice::get_Exposure(int32_t* value, int32_t* flags) {
    return value && flags ? ControlGet(UvcControl::Exposure, value, flags) : kUvcInvalidArg;
}

int32_t UvcDevice::put_Exposure(int32_t value, int32_t flags) {
    return ControlPut(UvcControl::Exposure, value, flags);
}

// The general camera control answers exposure (4) and low-light compensation (19) only.
int32_t UvcDevice::GetRange(int32_t property, int32_t* minimum, int32_t* maximum, int32_t* step,
                            int32_t* defaultValue, int32_t* flags) {
    if (property == kCameraControlExposure)
        return RangeOf(UvcControl::Exposure, minimum, maximum, step, defaultValue, flags);
    if (property == kCameraControlLowLight)
        return RangeOf(UvcControl::LowLight, minimum, maximum, step, defaultValue, flags);
    return kUvcNotImpl;
}

int32_t UvcDevice::Set(int32_t property, int32_t value, int32_t flags) {
    if (property == kCameraControlExposure) return ControlPut(UvcControl::Exposure, value, flags);
    if (property == kCameraControlLowLight) return ControlPut(UvcControl::LowLight, value, flags);
    return kUvcNotImpl;
}

int32_t UvcDevice::Get(int32_t property, int32_t* value, int32_t* flags) {
    if (!value || !flags) return kUvcInvalidArg;
    if (property == kCameraControlExposure) return ControlGet(UvcControl::Exposure, value, flags);
    if (property == kCameraControlLowLight) return ControlGet(UvcControl::LowLight, value, flags);
    return kUvcNotImpl;
}

std::vector<UvcListing> EnumerateUvcDevices() {
    std::vector<UvcListing> listed;
    for (const V4l2Listing& device : EnumerateV4l2Devices("/dev"))
        listed.push_back({device.id, device.name});
    if (SimUvcDeviceEnabled()) listed.push_back({kSimUvcDeviceId, kSimUvcDeviceName});
    return listed;
}

std::unique_ptr<UvcDevice> OpenUvcDevice(const std::u16string& id) {
    if (id == kSimUvcDeviceId) return SimUvcDeviceEnabled() ? OpenSimUvcDevice() : nullptr;
    return OpenV4l2Device(id);
}
