// Fuzz target: a firmware package's descriptor, parsed over the payload it opens; every image it accepts
// lies inside that payload.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "driver/device/FirmwarePackage.h"

namespace {

// Reads the first and last byte of an accepted image, so that one reaching past the payload is caught.
uint8_t TouchImage(const FirmwarePackage& p, uint32_t offset, uint32_t size) {
    if (size == 0) return 0;
    const uint8_t* image = p.Image(offset);
    return static_cast<uint8_t>(image[0] ^ image[size - 1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FirmwarePackage p;
    // A copy of exactly the readable bytes, so that any read past them is caught.
    p.payload.assign(data, data + size);
    if (!ParseFirmwarePackage(p, p.payload.data(), p.payload.size())) return 0;
    volatile uint8_t sink = TouchImage(p, p.sensorOffset, p.sensorSize) ^
                            TouchImage(p, p.fpgaOffset, p.fpgaSize) ^
                            TouchImage(p, p.firmwareOffset, p.firmwareSize);
    (void)sink;
    return 0;
}
