// LutSpec.h - prepared table lookups a stage keeps for one frame size and table generation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Prepared table lookups of the pipeline: a table (or three) turned into per-channel values for one region
// (rows of `width` pixels, `height` of them), kept by a stage until the table's generation counter or the
// row width changes (a region of other height takes the same values), and applied in place. Channels 1, 3 or
// 4; a fourth channel maps every value to itself. Samples at or above the level count are left unchanged, so
// a stage that wants every sample mapped passes the largest sample + 1.
struct IppLutSpec {
    int32_t key = 0;  // the table's generation counter when this was built
    int32_t width = 0;
    int32_t height = 0;
    int channels = 0;
    uint32_t levels = 0;
    std::vector<uint32_t> values;  // channels x levels, channel by channel

    bool Serves(int32_t generation, int32_t frameWidth) const {
        return key == generation && width == frameWidth;
    }
};

// Each factory returns an empty pointer when the request cannot be prepared (a channel count other than
// 1, 3 or 4, an empty region or level count, no memory).
std::shared_ptr<IppLutSpec> MakeLutSpec8C1(const uint8_t* table, int32_t key, int32_t width, int32_t height);
std::shared_ptr<IppLutSpec> MakeLutSpec16C1(const uint16_t* table, uint32_t levels, int32_t key,
                                            int32_t width, int32_t height);
std::shared_ptr<IppLutSpec> MakeLutSpec8Shared(const uint8_t* table, int channels, int32_t key, int32_t width,
                                               int32_t height);
std::shared_ptr<IppLutSpec> MakeLutSpec16Shared(const uint16_t* table, uint32_t levels, int channels,
                                                int32_t key, int32_t width, int32_t height);
std::shared_ptr<IppLutSpec> MakeLutSpec8Rgb(const uint8_t* first, const uint8_t* second, const uint8_t* third,
                                            int channels, int32_t key, int32_t width, int32_t height);
std::shared_ptr<IppLutSpec> MakeLutSpec16Rgb(const uint16_t* first, const uint16_t* second,
                                             const uint16_t* third, uint32_t levels, int channels,
                                             int32_t key, int32_t width, int32_t height);

// Applies a prepared lookup in place to its region of a frame whose rows are `step` samples apart.
void ApplyLutSpec8(const IppLutSpec& spec, uint8_t* frame, size_t step);
void ApplyLutSpec16(const IppLutSpec& spec, uint16_t* frame, size_t step);
