// DefectBlock.h - the factory defect block of a camera's EEPROM.
#pragma once

#include <cstdint>

#include "driver/device/DefectTable.h"

struct ModelInfo;

// The factory defect block of a camera's EEPROM: a length, the marker "2", the decompressed length and the
// bzip2-compressed tables, one per resolution slot.
//
// Parses the block (`available` bytes readable from its start) into `tables` (the model's slot count of
// them). Returns true when tables were loaded; a malformed block, or one longer than what is readable,
// leaves every table empty.
bool ParseDefectBlock(const ModelInfo& model, const uint8_t* block, uint32_t available, DefectTable* tables);

// Parses one table of the given version character from `data`; returns the bytes used or -1.
int32_t ParseDefectTable(DefectTable& table, const uint8_t* data, uint32_t remaining, char version);
