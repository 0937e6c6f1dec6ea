// ViewTypes.h - view kinds, grid modes, mouse tools, state bits and the stored grid line record.
#pragma once

#include <cstdint>

#include "files/ViewKind.h"

enum GridMode : int32_t { GridNone = 0, GridAuto = 1, GridManual = 2, GridDivide = 3 };

// The mouse tool of a view.
enum ViewTool : int32_t {
    ToolPan = 0,
    ToolImageSelection = 1,
    ToolMeasure = 2,
    ToolOverlayCentre = 3,
    ToolOverlayCentre2 = 4,
    ToolOverlayCentre3 = 5,
    ToolPipette = 6,
};

// Bits of the view's state word.
constexpr uint32_t kFlagSelectionShown = 0x1;
constexpr uint32_t kFlagRubberBandShown = 0x2;
constexpr uint32_t kFlagImageModified = 0x10000000;
constexpr uint32_t kFlagLayersModified = 0x20000000;

// One line of a manual grid or the divide record, as stored in the profile (16 bytes, little-endian).
struct GridLineRecord {
    uint8_t flags;
    uint8_t zero[3];
    int32_t position;
    double spacing;
};
static_assert(sizeof(GridLineRecord) == 16);
constexpr uint8_t kGridRecordDivide = 0x2;
