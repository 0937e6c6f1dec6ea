// DriverDeviceSource.h - the cameras the driver library lists, for the capture engine.
#pragma once

#include <string>
#include <vector>

// Cameras listed by the driver library's prefixed EnumV2 entry point.
struct DriverDevice {
    std::u16string name;
    std::u16string id;
    const void* model = nullptr;
    // A device without video resolutions is no camera: a filter wheel, focuser, light source or the
    // firmware updater.
    bool camera = true;
};

// Empty when the library does not load or does not export DllPrefix and EnumV2.
std::vector<DriverDevice> EnumerateDriverDevices(const std::u16string& driverLibrary);
