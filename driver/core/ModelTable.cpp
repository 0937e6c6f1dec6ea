// ModelTable.cpp - registers model rows with their derived sizes and finds them by vendor and product.
#include "driver/core/ModelTable.h"

#include <algorithm>
#include <cstring>

#include "driver/core/ModelRows.h"

namespace {

uint32_t DeriveFrameBytes(const ModelInfo& info) {
    const uint32_t area = info.maxWidth * info.maxHeight;
    if (info.flag & ModelFlag::kTripleBuffer) return 3 * (area + 8192);
    if (info.flag & ModelFlag::kDeeperThan8) return 2 * area + 16384;
    return area + 8192;
}

uint8_t DeriveBitDepth(uint64_t flag) {
    if (flag & ModelFlag::kRaw16) return 16;
    if (flag & ModelFlag::kRaw14) return 14;
    if (flag & ModelFlag::kAny12) return 12;
    if (flag & ModelFlag::kRaw11) return 11;
    if (flag & ModelFlag::kAny10) return 10;
    return 8;
}

void DeriveCameraSizes(ModelInfo& info) {
    const uint32_t count = std::min<uint32_t>(info.previewCount, kModelMaxResolutions);
    for (uint32_t i = 0; i < count && info.resTable; ++i) {
        info.res[i] = {info.resTable[i].width, info.resTable[i].height};
        info.maxWidth = std::max(info.maxWidth, info.res[i].width);
        info.maxHeight = std::max(info.maxHeight, info.res[i].height);
    }
    if (info.frameBytes == 0) info.frameBytes = DeriveFrameBytes(info);
    if (!(info.flag & ModelFlag::kNonCamera) && info.usbBlockSize == 0) {
        const bool large = (info.flag & ModelFlag::kUsb3) && info.maxWidth >= 1024;
        info.usbBlockSize = large ? 0x80000 : 0x40000;
    }
    info.maxBitDepth = DeriveBitDepth(info.flag);
}

}  // namespace

void DeriveModel(ModelInfo& info) {
    if (!info.isAccessory()) DeriveCameraSizes(info);
    if (info.flag & ModelFlag::kDdr) info.flag |= ModelFlag::kDdrShadow;
    if (info.flag & ModelFlag::kCgHdr) info.flag |= ModelFlag::kCg;
    if (info.flag & 0x6) info.flag |= ModelFlag::kBit36;
    const bool binSkip = (info.flag & ModelFlag::kBinSkip) && info.previewCount > 0;
    info.resSlots = binSkip ? 2 * info.previewCount - 1 : info.previewCount;

    info.compact.name = info.name;
    info.compact.flag = static_cast<uint32_t>(info.flag);
    info.compact.maxSpeed = info.maxSpeed;
    info.compact.previewCount = info.previewCount;
    info.compact.stillCount = info.stillCount;
    std::copy(std::begin(info.res), std::end(info.res), std::begin(info.compact.res));
}

ModelTable& ModelTable::Instance() {
    static ModelTable table;
    return table;
}

ModelTable::ModelTable() {
    RegisterBuiltinModels(*this);
}

const ModelInfo* ModelTable::Register(const ModelInfo& row, ModelFactory factory) {
    if (!row.name) return nullptr;
    for (int i = 0; i < kCapacity; ++i) {
        ModelEntry& entry = entries_[i];
        if (entry.info.name) continue;
        entry.info = row;
        entry.factory = factory;
        for (const CodeFactory& known : codeFactories_) {
            if (entry.factory || !known.code) break;
            if (row.code && std::strcmp(known.code, row.code) == 0) entry.factory = known.factory;
        }
        DeriveModel(entry.info);
        infos_[i] = &entry.info;
        return &entry.info;
    }
    return nullptr;
}

const ModelEntry* ModelTable::Find(uint16_t vid, uint16_t pid) const {
    const bool family = vid == kVendorFamily || vid == 0;
    const bool bootloader = vid == kVendorBootloader && pid == kProductBootloader;
    if (pid == 0 || !(family || bootloader)) return nullptr;
    for (const ModelEntry& entry : entries_) {
        if (!entry.info.name) break;
        const uint16_t* ids = entry.info.pid;
        if (std::find(ids, ids + 3, pid) != ids + 3) return &entry;
    }
    return nullptr;
}

void ModelTable::SetFactory(const char* code, ModelFactory factory) {
    for (CodeFactory& known : codeFactories_) {
        if (known.code && std::strcmp(known.code, code) != 0) continue;
        known = {code, factory};
        break;
    }
    for (ModelEntry& entry : entries_) {
        if (!entry.info.name) break;
        if (entry.info.code && std::strcmp(entry.info.code, code) == 0) entry.factory = factory;
    }
}
