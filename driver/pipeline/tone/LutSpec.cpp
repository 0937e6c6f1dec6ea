// LutSpec.cpp - builds and applies the prepared table lookups of the pipeline's stages.
#include "driver/pipeline/tone/LutSpec.h"

#include <new>

namespace {

// Copies one or three tables into per-channel values and later maps a region of a frame through
// them in place. The public factories differ in sample type and in how they fill an array of three
// table pointers; Make checks the request and copies the entries, so a finished spec no longer
// needs the caller's tables. The two apply functions share one loop that reads region, channels
// and levels from the spec.
template <typename T>
std::shared_ptr<IppLutSpec> Make(const T* const tables[3], uint32_t levels, int channels, int32_t key,
                                 int32_t width, int32_t height) {
    // The channel check comes before any allocation and also bounds k below: three tables plus one
    // identity channel.
    if ((channels != 1 && channels != 3 && channels != 4) || levels == 0 || width <= 0 || height <= 0)
        return {};
    try {
        auto spec = std::make_shared<IppLutSpec>();
        spec->key = key;
        spec->width = width;
        spec->height = height;
        spec->channels = channels;
        spec->levels = levels;
        spec->values.resize(static_cast<size_t>(channels) * levels);
        for (int k = 0; k < channels; ++k) {
            // Channel k starts at k x levels, so with 256 levels channel 2 fills entries 512 to
            // 767; Apply indexes by the same layout.
            uint32_t* values = spec->values.data() + static_cast<size_t>(k) * levels;
            // tables has three elements, so k = 3 must not index it and stores v instead.
            for (uint32_t v = 0; v < levels; ++v)
                values[v] = k < 3 ? tables[k][v] : v;
        }
        return spec;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

template <typename T>
void Apply(const IppLutSpec& spec, T* frame, size_t step) {
    const int channels = spec.channels;
    for (int32_t r = 0; r < spec.height; ++r) {
        T* px = frame + r * step;
        for (int32_t c = 0; c < spec.width; ++c, px += channels) {
            for (int k = 0; k < channels; ++k) {
                // Without this test a sample of 1030 in channel 0 of a 1024-level spec would read
                // entry 6 of channel 1.
                if (px[k] < spec.levels)
                    px[k] = static_cast<T>(spec.values[static_cast<size_t>(k) * spec.levels + px[k]]);
            }
        }
    }
}

}  // namespace

std::shared_ptr<IppLutSpec> MakeLutSpec8C1(const uint8_t* table, int32_t key, int32_t width, int32_t height) {
    // One channel reads the first pointer alone; the others fill the array Make takes.
    const uint8_t* tables[3] = {table, table, table};
    return Make(tables, 256, 1, key, width, height);
}

std::shared_ptr<IppLutSpec> MakeLutSpec16C1(const uint16_t* table, uint32_t levels, int32_t key,
                                            int32_t width, int32_t height) {
    // The table must hold at least `levels` entries, since Make reads 0 to levels - 1.
    const uint16_t* tables[3] = {table, table, table};
    return Make(tables, levels, 1, key, width, height);
}

std::shared_ptr<IppLutSpec> MakeLutSpec8Shared(const uint8_t* table, int channels, int32_t key, int32_t width,
                                               int32_t height) {
    const uint8_t* tables[3] = {table, table, table};
    return Make(tables, 256, channels, key, width, height);
}

std::shared_ptr<IppLutSpec> MakeLutSpec16Shared(const uint16_t* table, uint32_t levels, int channels,
                                                int32_t key, int32_t width, int32_t height) {
    const uint16_t* tables[3] = {table, table, table};
    return Make(tables, levels, channels, key, width, height);
}

std::shared_ptr<IppLutSpec> MakeLutSpec8Rgb(const uint8_t* first, const uint8_t* second, const uint8_t* third,
                                            int channels, int32_t key, int32_t width, int32_t height) {
    const uint8_t* tables[3] = {first, second, third};
    return Make(tables, 256, channels, key, width, height);
}

std::shared_ptr<IppLutSpec> MakeLutSpec16Rgb(const uint16_t* first, const uint16_t* second,
                                             const uint16_t* third, uint32_t levels, int channels,
                                             int32_t key, int32_t width, int32_t height) {
    const uint16_t* tables[3] = {first, second, third};
    return Make(tables, levels, channels, key, width, height);
}

// The spec does not record its sample type, so the caller pairs it with the matching function;
// values above 255 would be cut by the cast in Apply.
void ApplyLutSpec8(const IppLutSpec& spec, uint8_t* frame, size_t step) {
    Apply(spec, frame, step);
}

void ApplyLutSpec16(const IppLutSpec& spec, uint16_t* frame, size_t step) {
    Apply(spec, frame, step);
}
