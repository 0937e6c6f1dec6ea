// Parser of the factory defect block.
#include "driver/device/DefectBlock.h"

#include <bzlib.h>

#include <cstring>
#include <vector>

#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/SerialNumber.h"

namespace {

constexpr uint32_t kDefectCountMax = 0xFFFFF;
constexpr uint32_t kBlockHead = 9;

uint32_t DefectU32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t DefectU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Slot index and second index of slot c.
void NumberSlot(const ModelInfo& model, DefectTable& table, int c) {
    table.slot = static_cast<int16_t>(c);
    const bool binSkip = (model.flag & ModelFlag::kBinSkip) != 0;
    table.second = static_cast<int16_t>(!binSkip ? c : (c == 0 ? 0 : (c - 1) / 2));
}

void ClearTables(const ModelInfo& model, DefectTable* tables) {
    for (uint32_t c = 0; c < model.resSlots && c < kDefectTableSlots; ++c)
        tables[c] = DefectTable{};
}

}  // namespace

int32_t ParseDefectTable(DefectTable& table, const uint8_t* data, uint32_t remaining, char version) {
    uint32_t at = 0;
    const auto need = [&](uint32_t n) { return remaining - at >= n; };
    if (!need(4)) return -1;
    const uint32_t count = DefectU32(data);
    at += 4;
    if (count > kDefectCountMax) {
        if (LogOn(LOGMASK_ERROR))
            LogPrintf("%s: bad defect, %d", "ParseDefectTable", static_cast<int32_t>(count));
        return -1;
    }
    table.entries.assign(count, DefectEntry{});
    uint32_t filled = 0;
    while (filled < count) {
        if (!need(4)) return -1;
        const uint8_t xHigh = data[at], yHigh = data[at + 1];
        const uint16_t n = DefectU16(data + at + 2);
        at += 4;
        if (filled + n > count) {
            if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: bad defect, overflow", "ParseDefectTable");
            return -1;
        }
        if (!need(2u * n)) return -1;
        for (uint16_t k = 0; k < n; ++k) {
            DefectEntry& e = table.entries[filled + k];
            e.y = static_cast<int16_t>(yHigh * 255 + data[at + k]);
            e.x = static_cast<int16_t>(xHigh * 255 + data[at + n + k]);
        }
        at += 2u * n;
        filled += n;
    }
    const auto section = [&](uint32_t recordBytes, bool fourth) {
        if (!need(4)) return false;
        const uint32_t m = DefectU32(data + at);
        at += 4;
        if (m > kDefectCountMax) {
            if (LogOn(LOGMASK_ERROR))
                LogPrintf(fourth ? "%s: bad defect, v4size = %u" : "%s: bad defect, v3size = %u",
                          "ParseDefectTable", m);
            return false;
        }
        if (!need(m * recordBytes)) return false;
        for (uint32_t k = 0; k < m; ++k, at += recordBytes) {
            DefectEntry e{};
            const uint8_t* r = data + at;
            if (!fourth) {
                std::memcpy(&e, r, 8);
                e.value = DefectU32(r + 8);
                e.kind = r[12];
            } else {
                e.parameter = static_cast<int16_t>(DefectU16(r));
                e.x = static_cast<int16_t>(DefectU16(r + 2));
                e.y = static_cast<int16_t>(DefectU16(r + 4));
                e.kind = static_cast<uint8_t>(r[6] + 6);
            }
            table.entries.push_back(e);
        }
        return true;
    };
    if (version >= '3' && !section(13, false)) return -1;
    if (version >= '4' && !section(7, true)) return -1;
    table.count = static_cast<int32_t>(table.entries.size());
    return static_cast<int32_t>(at);
}

bool ParseDefectBlock(const ModelInfo& model, const uint8_t* block, uint32_t available, DefectTable* tables) {
    ClearTables(model, tables);
    if (available < kBlockHead) return false;
    const uint32_t byteLength = DefectU32(block);
    if (byteLength <= 8 || block[4] != '2') return false;
    // A block that reaches past what could be read is not trusted.
    if (byteLength > available) {
        if (LogOn(LOGMASK_ERROR))
            LogPrintf("%s: bad, bytelength = %u, eepromlength = %u", "OnReadDefectV2", byteLength, available);
        return false;
    }
    const uint32_t orgLength = DefectU32(block + 5);
    if (static_cast<uint64_t>(orgLength) > uint64_t{available} * 32) {
        if (LogOn(LOGMASK_ERROR))
            LogPrintf("%s: bad, orglength = %u, eepromlength = %u", "OnReadDefectV2", orgLength, available);
        return false;
    }
    std::vector<char> data(orgLength + 1);
    unsigned int got = orgLength;
    std::vector<char> packed(block + kBlockHead, block + byteLength);
    const int rc = BZ2_bzBuffToBuffDecompress(data.data(), &got, packed.data(),
                                              static_cast<unsigned int>(packed.size()), 0, 0);
    if (rc != BZ_OK) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: decompress failed", "OnReadDefectV2");
        return false;
    }
    if (got != orgLength) {
        if (LogOn(LOGMASK_ERROR))
            LogPrintf("%s: bad, bzlength = %u, orglength = %u", "OnReadDefectV2", got, orgLength);
        return false;
    }
    if (orgLength == 0) return true;
    const char version = data[0];
    if (version < '2' || version > '4') {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: bad ver, %c", "OnReadDefectV2", version);
        return false;
    }
    if (orgLength < 3) return true;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    const uint16_t tableCount = DefectU16(bytes + 1);
    if (tableCount != model.resSlots || tableCount > kDefectTableSlots) {
        if (LogOn(LOGMASK_ERROR))
            LogPrintf("%s: bad number, %hu, %u", "OnReadDefectV2", tableCount, model.resSlots);
        return false;
    }
    uint32_t at = 3;
    for (int c = 0; c < tableCount; ++c) {
        NumberSlot(model, tables[c], c);
        const int32_t used = ParseDefectTable(tables[c], bytes + at, orgLength - at, version);
        if (used < 0) {
            ClearTables(model, tables);
            return false;
        }
        at += static_cast<uint32_t>(used);
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: ok, ret = %d, orglength = %u", "OnReadDefectV2", at, orgLength);
    return true;
}

namespace {

constexpr uint32_t kBlockMarkAt = 4;
constexpr uint8_t kBlockMark = '2';
constexpr uint32_t kShortestBlock = 8;
constexpr uint32_t kSnBytes = 32;
constexpr char kReservedMark[] = "EEPROM";
constexpr uint32_t kReservedMarkBytes = 6;
constexpr uint32_t kReservedRecordBytes = 16;
constexpr uint32_t kReservedZerosAt = 14;  // two zero bytes close the record

uint32_t TailU32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

DefectBlockTail ParseDefectBlockTail(const uint8_t* block, uint32_t readable) {
    DefectBlockTail tail;
    if (readable <= kBlockMarkAt) return tail;
    const uint32_t byteLength = TailU32(block);
    if (byteLength <= kShortestBlock || block[kBlockMarkAt] != kBlockMark) return tail;
    if (uint64_t{byteLength} + kSnBytes > readable) return tail;
    const auto* text = reinterpret_cast<const char*>(block + byteLength);
    const int32_t length = ValidateSn(text);
    if (length > 0) {
        tail.snLen = length;
        std::memcpy(tail.sn, text, static_cast<size_t>(length));
    }
    if (uint64_t{byteLength} + kSnBytes + kReservedRecordBytes > readable) return tail;
    const uint8_t* record = block + byteLength + kSnBytes;
    if (std::memcmp(record, kReservedMark, kReservedMarkBytes) != 0 || record[kReservedZerosAt] != 0 ||
        record[kReservedZerosAt + 1] != 0)
        return tail;
    tail.reserved = true;
    tail.areaLength = TailU32(record + kReservedMarkBytes);
    tail.areaAddress = TailU32(record + kReservedMarkBytes + 4);
    return tail;
}
