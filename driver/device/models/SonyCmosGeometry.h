// SonyCmosGeometry.h - frame-memory layout and window geometry of the CMOS camera classes.
#pragma once

#include <cstdint>
#include <vector>

#include "driver/device/HwReg.h"

// Rectangle {left, top, right, bottom} of the CMOS camera classes.
struct CmosRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;

    bool empty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool operator==(const CmosRect&) const = default;
};

enum class CmosModel { Zg410, Zc620 };

// Frame-memory layout for frames of w x h samples: how many frames fit the camera's 512 MB memory
// (`slots`) and the eight FPGA registers that describe the slots and one frame's size.
std::vector<HwReg> FrameMemoryLayout(CmosModel model, uint32_t w, uint32_t h, bool highBitDepth,
                                     bool realtime, uint16_t& slots);

// Top and bottom rounded out to multiples of 4 rows, left and right to multiples of 16 columns.
CmosRect RoundCmosRoi(const CmosRect& in);

// A readout window the sensor can take: top and bottom on multiples of 4 rows, left and right on
// multiples of 16 columns, at least minWidth x 32, inside the frame of width x height; all zero means that
// whole frame.
CmosRect AlignCmosRoi(const CmosRect& in, int32_t minWidth, int32_t width, int32_t height);
