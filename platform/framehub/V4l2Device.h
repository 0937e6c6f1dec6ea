// V4l2Device.h - UVC cameras through the kernel's video capture interface.
#pragma once

// The engine's UVC cameras on this system: capture nodes of the kernel's video interface, streamed with
// memory-mapped buffers and converted to the live path's BGR rows. Exposure is shown as log2 seconds
// (the kernel counts the absolute exposure in 100 µs units), low-light compensation is the kernel's
// exposure priority.

#include <memory>
#include <string>
#include <vector>

#include "platform/framehub/UvcDevice.h"

struct V4l2Listing {
    std::u16string id;  // the node's path
    std::u16string name;
};

// The nodes named video<n> in `folder` that answer as streaming capture devices with a picture format
// the engine converts, in number order; nothing else in the folder is listed and nothing is reported.
std::vector<V4l2Listing> EnumerateV4l2Devices(const std::string& folder);
// Opens the capture node at the path `id`; null when it is no such device.
std::unique_ptr<UvcDevice> OpenV4l2Device(const std::u16string& id);

// The exposure in log2 seconds of an absolute exposure in 100 µs units, and back (at least 1 unit).
int32_t V4l2ExposureToLog2(int32_t units);
int32_t V4l2ExposureFromLog2(int32_t log2Seconds);
