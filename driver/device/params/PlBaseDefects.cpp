// The parameter layer's defect tables: loaded from the device's factory block and handed to the pipeline's
// correction for every raw frame.
#include <cstring>
#include <vector>

#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/DefectBlock.h"
#include "driver/device/PlBase.h"
#include "driver/pipeline/FramePaths.h"
#include "driver/pipeline/PixelKinds.h"

// A camera's block carries its serial number behind the tables and, optionally, the record of the
// EEPROM's reserved area behind that.
void PlBase::ReadDefectBlockTail(const uint8_t* block, uint32_t readable) {
    // Models flagged kNonCamera leave here before the block is parsed, so their sn, snLen and
    // reserved-area record stay as they were.
    if (model->flag & ModelFlag::kNonCamera) return;
    const DefectBlockTail tail = ParseDefectBlockTail(block, readable);
    if (tail.snLen > 0) {
        snLen = tail.snLen;
        // The copy takes the full size of the sn member whatever snLen says, so tail.sn has to be
        // at least that large.
        std::memcpy(sn, tail.sn, sizeof sn);
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: sn = %s", "OnReadDefect", sn);
    }
    if (!tail.reserved) return;
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: reserved eeprom, len = %u, addr = %u", "OnReadDefect", tail.areaLength,
                  tail.areaAddress);
    if (tail.areaLength != 0) SetReservedEeprom(tail.areaLength, tail.areaAddress);
}

// Clears the old tables before anything can fail, then reads the block and parses it twice: first
// the tail, then the tables. Because the tail comes first, the serial number is kept even when
// ParseDefectBlock refuses the tables. The result is true only if the tables were parsed, and
// defectLoaded records the same answer.
bool PlBase::InitDefect() {
    DefectClear();
    if (!device) return false;
    std::vector<uint8_t> block;
    const uint32_t readable = device->bReadDefect(block);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: eepromlength = %u", "OnReadDefect", readable);
    if (readable == 0) return false;
    ReadDefectBlockTail(block.data(), readable);
    const bool loaded = ParseDefectBlock(*model, block.data(), readable, defects);
    defectLoaded = loaded ? 1 : 0;
    if (loaded && LogOn(LOGMASK_DEBUG)) {
        for (uint32_t c = 0; c < model->resSlots && c < kDefectTableSlots; ++c)
            if (defects[c].count > 0) LogPrintf("%s: defect, %d", "OnReadDefect", defects[c].count);
    }
    return loaded;
}

// Turns resolution and skip into a table index. Models with kBinSkip have one slot for resolution
// 0 and two for each later one: resolution 1 gives slot 1 without skip and 2 with it, resolution 2
// gives 3 and 4. Other models use the resolution itself.
uint32_t PlBase::DefectSlot() const {
    if (!(model->flag & ModelFlag::kBinSkip)) return resolution;
    if (resolution == 0) return 0;
    return skip ? 2 * resolution : 2 * resolution - 1;
}

void PlBase::FixDefects(uint8_t* data, uint8_t format, const int32_t* rect, uint32_t bin) {
    const uint32_t slot = DefectSlot();
    // The slot is compared with kDefectTableSlots before it indexes defects, so the order of these
    // tests matters. Frames with a bin factor above 1 are left uncorrected.
    if (bin > 1 || slot >= kDefectTableSlots || defects[slot].count <= 0) return;
    const DefectTable& table = defects[slot];
    const DefectSource source{table.slot, false, table.count, table.entries.data()};
    uint32_t width = 0, height = 0;
    BinnedFrameSize(width, height);
    const auto w = static_cast<int>(width);
    const auto h = static_cast<int>(height);
    // Above 8 bits the bytes are reinterpreted as 16-bit samples, so data must then hold two bytes
    // a pixel. If the matching pipeline does not exist, the frame passes unchanged.
    if (PixelKindBits(format) > 8) {
        if (model->maxBitDepth > 8 && pipe16)
            PL_FixDefects(*pipe16, source, w, h, reinterpret_cast<uint16_t*>(data), rect);
    } else if (pipe8) {
        PL_FixDefects(*pipe8, source, w, h, data, rect);
    }
}
