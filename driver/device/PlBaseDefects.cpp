// The parameter layer's defect tables: loaded from the device's factory block and handed to the pipeline's
// correction for every raw frame.
#include <cstring>
#include <vector>

#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/DefectBlock.h"
#include "driver/device/PlBase.h"
#include "driver/device/SerialNumber.h"
#include "driver/pipeline/FramePaths.h"
#include "driver/pipeline/PixelKinds.h"

namespace {

constexpr uint32_t kBlockMarkAt = 4;
constexpr uint8_t kBlockMark = '2';
constexpr uint32_t kShortestBlock = 8;
constexpr uint32_t kSnBytes = 32;
constexpr char kReservedMark[] = "EEPROM";
constexpr uint32_t kReservedMarkBytes = 6;
constexpr uint32_t kReservedRecordBytes = 16;
constexpr uint32_t kReservedZerosAt = 14;  // two zero bytes close the record

uint32_t BlockU32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

// A camera's block carries its serial number behind the tables and, optionally, the record of the
// EEPROM's reserved area behind that; a serial number that fails the check is not taken.
void PlBase::ReadDefectBlockTail(const uint8_t* block, uint32_t readable) {
    if (readable <= kBlockMarkAt || (model->flag & ModelFlag::kNonCamera)) return;
    const uint32_t byteLength = BlockU32(block);
    if (byteLength <= kShortestBlock || block[kBlockMarkAt] != kBlockMark) return;
    if (uint64_t{byteLength} + kSnBytes > readable) return;
    const auto* text = reinterpret_cast<const char*>(block + byteLength);
    const int32_t length = ValidateSn(text);
    if (length > 0) {
        snLen = length;
        std::memcpy(sn, text, static_cast<size_t>(length));
        sn[length] = '\0';
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: sn = %s", "OnReadDefect", sn);
    }
    if (uint64_t{byteLength} + kSnBytes + kReservedRecordBytes > readable) return;
    const uint8_t* record = block + byteLength + kSnBytes;
    if (std::memcmp(record, kReservedMark, kReservedMarkBytes) != 0 || record[kReservedZerosAt] != 0 ||
        record[kReservedZerosAt + 1] != 0)
        return;
    const uint32_t areaLength = BlockU32(record + kReservedMarkBytes);
    const uint32_t areaAddress = BlockU32(record + kReservedMarkBytes + 4);
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: reserved eeprom, len = %u, addr = %u", "OnReadDefect", areaLength, areaAddress);
    if (areaLength != 0) SetReservedEeprom(areaLength, areaAddress);
}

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

uint32_t PlBase::DefectSlot() const {
    if (!(model->flag & ModelFlag::kBinSkip)) return resolution;
    if (resolution == 0) return 0;
    return skip ? 2 * resolution : 2 * resolution - 1;
}

void PlBase::FixDefects(uint8_t* data, uint8_t format, const int32_t* rect, uint32_t bin) {
    const uint32_t slot = DefectSlot();
    if (bin > 1 || slot >= kDefectTableSlots || defects[slot].count <= 0) return;
    const DefectTable& table = defects[slot];
    const DefectSource source{table.slot, false, table.count, table.entries.data()};
    uint32_t width = 0, height = 0;
    BinnedFrameSize(width, height);
    const auto w = static_cast<int>(width);
    const auto h = static_cast<int>(height);
    if (PixelKindBits(format) > 8) {
        if (model->maxBitDepth > 8 && pipe16)
            PL_FixDefects(*pipe16, source, w, h, reinterpret_cast<uint16_t*>(data), rect);
    } else if (pipe8) {
        PL_FixDefects(*pipe8, source, w, h, data, rect);
    }
}
