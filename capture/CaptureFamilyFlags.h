// CaptureFamilyFlags.h - the family bits a live frame learns about its device when it opens.
#pragma once

#include <cstdint>

// A clear bit means the device lacks what the bit stands for.
enum CaptureFamilyFlags : uint32_t {
    kFamilyFbs = 0x1,
    kFamilyHis = 0x2,
    kFamilyHisEarly = 0x4,  // his version 2 to 9
    kFamilySam = 0x8,
    kFamilyHis10 = 0x10,       // his version 10 or later
    kFamilyHisAbove10 = 0x20,  // his version above 10
    kFamilyAutoFocus = 0x40,   // his version 40 to 59 with a focus range
    kFamilyZoomFocus = 0x80,   // his version 60 to 79 with a focus range
    kFamilyHisCodecs = 0x100,  // a his device that offers a choice of stream formats
    kFamilyLens = 0x200,       // a lens: his version 80 or later with a focus range, or a lens-mount model
};

// The engine's own device families; a device with none of them is a plain video-class device.
constexpr uint32_t kFamilyEngineDevices = kFamilyFbs | kFamilyHis | kFamilySam;
// Every his device from version 11 on.
constexpr uint32_t kFamilyHisModern = kFamilyHis | kFamilyHis10 | kFamilyHisAbove10;
// The three kinds of focus group.
constexpr uint32_t kFamilyFocusGroups = kFamilyAutoFocus | kFamilyZoomFocus | kFamilyLens;
