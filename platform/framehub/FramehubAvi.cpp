// FramehubAvi - time-lapse AVI files through the engine's video encoder.
#include "platform/framehub/FramehubAvi.h"

#include <memory>
#include <string>

#include "platform/framehub/FramehubVideoEncoder.h"
#include "platform/registry/Utf16Text.h"

// Hands time-lapse frames to a fixed-rate AVI encoder behind a handle that the caller owns from a
// successful open until the close. The size given at open is kept beside the encoder, because both
// the row stride and the size check are worked out from it.
struct FramehubAvi {
    FramehubVideoEncoder encoder;
    int width = 0;
    int height = 0;
};

FramehubAvi* framehub_avi_open(const char16_t* path, int width, int height, int quality, int frameRate,
                               bool mono) {
    if (!path || width < 2 || height < 2) return nullptr;
    auto avi = std::make_unique<FramehubAvi>();
    avi->width = width;
    avi->height = height;
    if (!avi->encoder.OpenFixedRateAvi(registry::Utf16ToUtf8(path), width, height, quality, frameRate, mono))
        return nullptr;
    return avi.release();
}

bool framehub_avi_write(FramehubAvi* avi, const void* rows) {
    if (!avi || !rows) return false;
    // The DIB's rows run bottom-up: the encoder reads them from the last row with a negative stride.
    const int stride = (avi->width * 3 + 3) & ~3;
    // A width of 5 gives 15 bytes padded to 16, so with 4 rows the last one starts at byte 48.
    const auto* last = static_cast<const uint8_t*>(rows) + size_t(stride) * size_t(avi->height - 1);
    return avi->encoder.Write(last, -stride, avi->encoder.Frames());
}

bool framehub_avi_close(FramehubAvi* avi) {
    if (!avi) return true;
    const bool ok = avi->encoder.Close(0);
    // The handle goes whether or not the encoder could finish, so a false answer leaves nothing to
    // retry.
    delete avi;
    return ok;
}

bool framehub_avi_fits(const FramehubAvi* avi, int width, int height) {
    return avi && avi->width == width && avi->height == height;
}

int64_t framehub_avi_frames(const FramehubAvi* avi) {
    return avi ? avi->encoder.Frames() : 0;
}
