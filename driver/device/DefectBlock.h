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

// What follows the tables of a camera's block: the serial number (`snLen` 0 when the 32-byte field fails
// the check; `sn` terminated) and the record of the EEPROM's reserved area ("EEPROM", length, address, two
// zero bytes). Fields beyond the `readable` bytes count as absent.
struct DefectBlockTail {
    int32_t snLen = 0;
    char sn[32] = {};
    bool reserved = false;
    uint32_t areaLength = 0;
    uint32_t areaAddress = 0;
};
DefectBlockTail ParseDefectBlockTail(const uint8_t* block, uint32_t readable);
