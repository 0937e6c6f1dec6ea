// IoLinesModel.h - the ZG410 row with four I/O lines that the trigger sheet's page tests open.
#pragma once

#include "driver/core/ModelInfo.h"
#include "driver/core/ModelTable.h"

// Its code gives it the device class with I/O lines, a UART and an exposure-active output.
inline const ModelInfo* RegisterIoLinesZg410() {
    constexpr uint16_t kIoLinesZg410 = 0x7F3B;
    constexpr uint32_t kIoLines = 4;
    constexpr uint32_t kLowPowerTimeUs = 2000;
    if (const ModelEntry* known = ModelTable::Instance().Find(kVendorFamily, kIoLinesZg410))
        return &known->info;
    ModelInfo row = ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info;
    row.name = u"ZG410 with I/O lines (test)";
    row.code = "ZG410IO";
    row.ioctrol = kIoLines;
    row.lowPowerTime = kLowPowerTimeUs;
    // Its lines take an external trigger.
    row.flag |= ModelFlag::kTriggerExternal;
    row.pid[0] = kIoLinesZg410;
    row.pid[1] = 0;
    return ModelTable::Instance().Register(row, nullptr);
}
