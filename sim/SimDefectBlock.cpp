// The simulated factory defect block.
#include "sim/SimDefectBlock.h"

#include <bzlib.h>

#include <cstdio>
#include <cstring>

#include "driver/core/ModelTable.h"
#include "sim/SimScene.h"

namespace sim {
namespace {

// Builds the block in two stages: a plain table that lists the scene's defects once per resolution
// slot, then a bzip2 copy of it behind a small header, followed by the serial and a zeroed tail.
// Numbers wider than a byte go in lowest byte first. An unknown product, a zero sensor width or a
// failed compression yields an empty vector.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> SimDefectBlock(uint16_t productId, uint32_t sensorWidth, uint32_t sensorHeight) {
    const ModelEntry* entry = ModelTable::Instance().Find(kVendorFamily, productId);
    if (entry == nullptr || sensorWidth == 0) return {};
    const ModelInfo& model = entry->info;
    std::vector<uint8_t> tables{'2'};
    PutLe(tables, model.resSlots, 2);
    for (uint32_t slot = 0; slot < model.resSlots; ++slot) {
        // Slots past the end of the resolution table take the width of slot 0.
        const uint32_t width = model.res[slot < kModelMaxResolutions ? slot : 0].width;
        // A sensor 3840 wide and a slot 1920 wide give step 2, so a defect at x 1001 is listed at
        // 500.
        const uint32_t step = width ? sensorWidth / width : 1;
        PutLe(tables, static_cast<uint32_t>(SceneDefectCount()), 4);
        for (size_t i = 0; i < SceneDefectCount(); ++i) {
            uint32_t x = 0, y = 0;
            bool hot = false;
            SceneDefectAt(i, sensorWidth, sensorHeight, x, y, hot);
            x /= step;
            y /= step;
            // One group per defect: its high parts, a count of 1, then the low parts y and x.
            tables.push_back(static_cast<uint8_t>(x / 255));
            tables.push_back(static_cast<uint8_t>(y / 255));
            PutLe(tables, 1, 2);
            // Positions are split in base 255, not 256: x 1000 is stored as 3 and 235, since 3 *
            // 255 + 235 = 1000.
            tables.push_back(static_cast<uint8_t>(y % 255));
            tables.push_back(static_cast<uint8_t>(x % 255));
        }
    }
    std::vector<char> packed(tables.size() * 2 + 600);
    auto packedLength = static_cast<unsigned int>(packed.size());
    if (BZ2_bzBuffToBuffCompress(packed.data(), &packedLength, reinterpret_cast<char*>(tables.data()),
                                 static_cast<unsigned int>(tables.size()), 9, 0, 0) != BZ_OK)
        return {};
    std::vector<uint8_t> block;
    // The length counts itself: 4 bytes for it, 1 for the marker and 4 for the raw size make the
    // 9.
    PutLe(block, 9 + packedLength, 4);
    block.push_back('2');
    PutLe(block, static_cast<uint32_t>(tables.size()), 4);
    block.insert(block.end(), packed.begin(), packed.begin() + packedLength);
    char serial[32] = {};
    std::snprintf(serial, sizeof serial, "ZS261213%04X", productId);
    block.insert(block.end(), serial, serial + sizeof serial);
    block.resize(block.size() + 16, 0);  // no reserved-area record
    return block;
}

}  // namespace sim
