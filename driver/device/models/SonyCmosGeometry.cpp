// SonyCmosGeometry.cpp - frame-memory slots and window alignment of the CMOS cameras.
#include "driver/device/models/SonyCmosGeometry.h"

#include <algorithm>

namespace {

// Turns a requested window into one the sensor can read out, and a frame size into the registers
// that divide the frame memory into slots. AlignCmosRoi first rounds the window outward, then
// grows it to the minimum size and last moves it back inside the frame. The functions keep no
// state between calls.
constexpr uint32_t kFrameMemoryBytes = 512000000;
constexpr uint32_t kSlotOverhead = 4096;
constexpr int32_t kMinHeight = 32;
constexpr int32_t kColumnStep = 16;
constexpr int32_t kRowStep = 4;

int32_t downTo(int32_t v, int32_t m) {
    return v - v % m;
}

int32_t upTo(int32_t v, int32_t m) {
    return v % m ? downTo(v, m) + m : v;
}

// Rounding up or widening can pass an edge of the frame; the window moves back inside by whole steps, and
// is cut to the frame where it is larger than the frame allows.
void fitInside(int32_t& low, int32_t& high, int32_t limit) {
    if (high > limit) {
        low -= high - limit;
        high = limit;
    }
    if (low < 0) {
        // Reads the old low edge for the length, so low may be zeroed only afterwards.
        high = std::min(high - low, limit);
        low = 0;
    }
}

}  // namespace

std::vector<HwReg> FrameMemoryLayout(CmosModel model, uint32_t w, uint32_t h, bool highBitDepth,
                                     bool realtime, uint16_t& slots) {
    const uint32_t p = w * h;
    const uint32_t s = (highBitDepth ? 2 * p : p) + kSlotOverhead;
    // 1920 x 1080 at 8 bits makes s = 2077696; 246 slots fit the memory and one is held back, so
    // slots is 245.
    slots = static_cast<uint16_t>(kFrameMemoryBytes / s - 1);
    const uint32_t t = slots * s;
    // In realtime the slot register gets 0, yet the caller still receives the computed count in
    // `slots`.
    std::vector<HwReg> list = {
        {kTargetFpga, 0xB600, static_cast<uint16_t>(realtime ? 0 : slots)},
        {kTargetFpga, 0xB800, static_cast<uint16_t>(s & 0xFFF8)},
        {kTargetFpga, 0xBA00, static_cast<uint16_t>(s >> 16)},
        {kTargetFpga, 0xBC00, static_cast<uint16_t>(t & 0xFFFF)},
        {kTargetFpga, 0xBE00, static_cast<uint16_t>(t >> 16)},
    };
    // The frame's size in 16-byte words; the two FPGAs split the remainder differently.
    if (model == CmosModel::Zg410) {
        // Both branches add 64 bytes and split at 1024 bytes. For 2073600 samples at 8 bits each
        // gets 2025 whole units and a remainder of 4, which goes in the high byte here and in the
        // low bits below.
        const uint32_t q = highBitDepth ? p / 8 + 4 : p / 16 + 4;
        list.push_back({kTargetFpga, 0x5A00, static_cast<uint16_t>((q % 64) << 8)});
        list.push_back({kTargetFpga, 0x5C00, static_cast<uint16_t>((q / 64) & 0xFFFF)});
        list.push_back({kTargetFpga, 0x5E00, static_cast<uint16_t>((q / 64) >> 16)});
    } else {
        const uint32_t b = highBitDepth ? 2 * p + 64 : p + 64;
        list.push_back({kTargetFpga, 0x5A00, static_cast<uint16_t>((b % 1024) / 16)});
        list.push_back({kTargetFpga, 0x5C00, static_cast<uint16_t>((b / 1024) & 0xFFFF)});
        list.push_back({kTargetFpga, 0x5E00, static_cast<uint16_t>((b / 1024) >> 16)});
    }
    return list;
}

CmosRect RoundCmosRoi(const CmosRect& in) {
    return {downTo(in.left, kColumnStep), downTo(in.top, kRowStep), upTo(in.right, kColumnStep),
            upTo(in.bottom, kRowStep)};
}

CmosRect AlignCmosRoi(const CmosRect& in, int32_t minWidth, int32_t width, int32_t height) {
    CmosRect r = RoundCmosRoi(in);
    if (r.empty()) return {0, 0, width, height};
    // The window grows toward the side with more room. minWidth must be a multiple of 16, or the
    // moved edge leaves the column grid.
    if ((r.left == 0 && r.right == 0) || r.right - r.left < minWidth) {
        if (r.left < width - r.right) {
            r.right = r.left + minWidth;
        } else {
            r.left = r.right - minWidth;
        }
    }
    if (r.bottom - r.top < kMinHeight) {
        if (r.top < height - r.bottom) {
            r.bottom = r.top + kMinHeight;
        } else {
            r.top = r.bottom - kMinHeight;
        }
    }
    // The limits are rounded down too, so a window pushed back from the edge stays on the grid.
    fitInside(r.left, r.right, downTo(width, kColumnStep));
    fitInside(r.top, r.bottom, downTo(height, kRowStep));
    return r;
}
