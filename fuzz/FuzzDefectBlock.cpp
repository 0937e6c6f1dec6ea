// Fuzz target: the factory defect block a camera sends (tables, serial number, reserved-area record).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "driver/core/ModelTable.h"
#include "driver/device/DefectBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ModelInfo& model = ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info;
    // A copy of exactly the readable bytes, so that any read past them is caught.
    const std::vector<uint8_t> block(data, data + size);
    const auto readable = static_cast<uint32_t>(size);
    std::vector<DefectTable> tables(kDefectTableSlots);
    ParseDefectBlock(model, block.data(), readable, tables.data());
    ParseDefectBlockTail(block.data(), readable);
    return 0;
}
