// The device's own image processor and the level range it applies.
#include <algorithm>
#include <cstring>
#include <vector>

#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/usb/CUsb.h"
#include "platform/usb/VendorRequests.h"

namespace {

// Counted in 16-bit entries, so a full chunk is 2048 bytes.
constexpr uint32_t kGammaChunkEntries = 1024;

// True only when debug logging and tracing are both on. Callers use it to choose between logging
// the values and logging just the method name.
bool Bulk() {
    return LogOn(LOGMASK_DEBUG) && LogTrace();
}

void LogRectangle(const char* tag, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    LogPrintf("%s: %hu, %hu, %hu, %hu", tag, a, b, c, d);
}

}  // namespace

HRESULT CUsb::bIspEn(uint8_t on) {
    if (LogDebugOn()) LogPrintf("%s: %s", "bIspEn", on ? "true" : "false");
    // The byte is written as given, although the log reduces it to true or false: 2 is logged as
    // true and sent as 2.
    return WriteRegister(0xF200, on);
}

HRESULT CUsb::IspEnMatrix() {
    if (LogDebugOn()) LogPrintf("%s: %s", "IspEnMatrix", "true");
    return WriteRegister(0xF800, 1);
}

HRESULT CUsb::IspEnWB() {
    if (LogDebugOn()) LogPrintf("%s: %s", "IspEnWB", "true");
    return WriteRegister(0xFC00, 1);
}

HRESULT CUsb::bIspSetWB(int32_t r, int32_t g, int32_t b) {
    if (Bulk()) {
        LogPrintf("%s: %d, %d, %d", "bIspSetWB", r, g, b);
    } else if (LogDebugOn()) {
        LogPrintf("%s", "bIspSetWB");
    }
    // Each gain keeps only its low 16 bits, so -1 goes out as 0xFFFF.
    const uint16_t pairs[6] = {0xD400, static_cast<uint16_t>(r), 0xD600, static_cast<uint16_t>(g),
                               0xD800, static_cast<uint16_t>(b)};
    // WriteRegList is given the number of 16-bit words, here 6 for three pairs, whereas
    // bWriteRegBulk is given bytes. Mixing up the two units would send the wrong amount.
    return WriteRegList(pairs, 6);
}

HRESULT CUsb::bIspSetBB(uint16_t r, uint16_t g, uint16_t b) {
    if (LogDebugOn()) LogPrintf("%s: %hu, %hu, %hu", "bIspSetBB", r, g, b);
    return E_NOTIMPL;
}

HRESULT CUsb::bIspSetMatrix(const double matrix[9]) {
    uint16_t pairs[18];
    int16_t values[9];
    for (int i = 0; i < 9; ++i) {
        // Scales 1.0 to 1023 and drops the fraction towards zero: -0.5 becomes -511, sent as
        // 0xFE01. Magnitudes up to 32 fit the signed 16-bit value; much larger ones do not.
        values[i] = static_cast<int16_t>(static_cast<int32_t>(matrix[i] * 1023.0));
        // The nine registers are 0x200 apart and run from 0x6000 for entry 0 to 0x7000 for entry
        // 8.
        pairs[2 * i] = static_cast<uint16_t>(0x6000 + 0x200 * i);
        pairs[2 * i + 1] = static_cast<uint16_t>(values[i]);
    }
    if (Bulk()) {
        LogPrintf("%s: %f, %f, %f, %f, %f, %f, %f, %f, %f", "bIspSetMatrix", matrix[0], matrix[1], matrix[2],
                  matrix[3], matrix[4], matrix[5], matrix[6], matrix[7], matrix[8]);
        LogPrintf("%s: %hd, %hd, %hd, %hd, %hd, %hd, %hd, %hd, %hd", "bIspSetMatrix", values[0], values[1],
                  values[2], values[3], values[4], values[5], values[6], values[7], values[8]);
    } else if (LogDebugOn()) {
        LogPrintf("%s", "bIspSetMatrix");
    }
    return WriteRegList(pairs, 18);
}

HRESULT CUsb::bIspSetAWBRect(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    if (LogOn(LOGMASK_ERROR)) LogRectangle("bIspSetAWBRect", a, b, c, d);
    // The values go out in the order a, c, b, d. Only a and b are divided by 4, so a = 100 and b =
    // 200 are sent as 25 and 50, while c and d go unchanged.
    const uint16_t pairs[8] = {0x3200, static_cast<uint16_t>(a >> 2), 0x3400, c,
                               0x3600, static_cast<uint16_t>(b >> 2), 0x3800, d};
    // Up to protocol level 50 the pairs go as a register list of 8 words; above it the same array
    // goes as one bulk write of 16 bytes.
    if (protocolLevel <= 50) return WriteRegList(pairs, 8);
    return bWriteRegBulk(sizeof pairs, pairs);
}

HRESULT CUsb::bIspSetAERect(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    if (LogDebugOn()) LogRectangle("bIspSetAERect", a, b, c, d);
    // Same order and scaling as in bIspSetAWBRect, on the registers from 0x7200 to 0x7800.
    const uint16_t pairs[8] = {0x7200, static_cast<uint16_t>(a >> 2), 0x7400, c,
                               0x7600, static_cast<uint16_t>(b >> 2), 0x7800, d};
    if (protocolLevel <= 50) return WriteRegList(pairs, 8);
    if (LogTrace())
        for (int i = 0; i < 8; i += 2)
            LogPrintf("%s: 0x%04x, 0x%04x", "bWriteRegBulk", pairs[i], pairs[i + 1]);
    return bWriteRegBulk(sizeof pairs, pairs);
}

HRESULT CUsb::bIspSetABBRect(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    if (LogDebugOn()) LogRectangle("bIspSetABBRect", a, b, c, d);
    return E_NOTIMPL;
}

// The table must hold 2 to the power of bitDepth entries, and bitDepth must stay below 32 for the
// shift to be defined. A failed chunk ends the upload at once, with the chunks before it already
// sent.
HRESULT CUsb::bIspSetGamma(const uint16_t* table, uint32_t bitDepth) {
    const uint32_t n = 1u << bitDepth;
    if (LogDebugOn()) LogPrintf("%s: bitdepth = %u, n = %u", "bIspSetGamma", bitDepth, n);
    for (uint32_t k = 0; kGammaChunkEntries * k < n; ++k) {
        // A table shorter than one chunk is sent whole and no more: nothing beyond its end is read.
        const uint32_t entries = std::min(kGammaChunkEntries, n - kGammaChunkEntries * k);
        std::vector<uint8_t> chunk(entries * 2);
        std::memcpy(chunk.data(), table + kGammaChunkEntries * k, chunk.size());
        // The step between chunks depends on the depth. A 12-bit table has 4096 entries and goes
        // as four chunks at 0x2200, 0x2400, 0x2600 and 0x2800; a 16-bit one goes as 64 chunks at
        // 0x2200 to 0x223F.
        const uint16_t index = static_cast<uint16_t>(bitDepth == 16 ? 0x2200 + k : 0x2200 + 512 * k);
        const HRESULT hr = VenReq(VenRequest{0, usb::kRequestTableData, 0, index}, chunk.data(),
                                  static_cast<uint32_t>(chunk.size()), nullptr, true);
        if (Failed(hr)) return hr;
    }
    return S_OK;
}

HRESULT CUsb::bEnableLevelRange(uint8_t on) {
    if (LogDebugOn()) LogPrintf("%s: %d", "bEnableLevelRange", on);
    const uint16_t pair[2] = {0x4000, on};
    if (Bulk()) LogPrintf("%s: 0x%04x, 0x%04x", "bWriteRegBulk", pair[0], pair[1]);
    return bWriteRegBulk(sizeof pair, pair);
}

void CUsb::GetLevelRangeRegs(uint16_t regs[17]) {
    // Position i here belongs to values[i] in bWriteLevelRange, so both orders must change
    // together. Positions 1 to 4 repeat one register and 5 to 8 another, which is why the mono
    // branch there fills each group with a single value.
    static constexpr uint16_t kMono[17] = {0x4E00, 0x4A00, 0x4A00, 0x4A00, 0x4A00, 0x4C00,
                                           0x4C00, 0x4C00, 0x4C00, 0x3C00, 0x3E00, 0x3800,
                                           0x3A00, 0x4400, 0x4200, 0x4800, 0x4600};
    // Without a mono model the array is left as the caller passed it.
    if (model && model->isMono()) std::copy(std::begin(kMono), std::end(kMono), regs);
}

HRESULT CUsb::bWriteLevelRange(uint16_t enable, const CamRect* rect, const uint16_t* low,
                               const uint16_t* high) {
    uint16_t regs[17] = {};
    GetLevelRangeRegs(regs);
    uint16_t values[17] = {};
    values[0] = enable;
    // The levels are written only when both arrays are given; with either one null, positions 1 to
    // 8 stay 0.
    if (low && high) {
        if (model && model->isMono()) {
            for (int i = 1; i <= 4; ++i)
                values[i] = low[3];
            for (int i = 5; i <= 8; ++i)
                values[i] = high[3];
        } else {
            // Low and high alternate by channel here: channel 2 fills positions 5 and 6.
            for (int c = 0; c < 4; ++c) {
                values[1 + 2 * c] = low[c];
                values[2 + 2 * c] = high[c];
            }
        }
    }
    CamRect r = rect ? *rect : roi;
    // An all-zero rectangle, whether passed in or taken from roi, stands for the whole frame at
    // its binned size.
    if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0 && model && resolutionRef) {
        const ModelResolution binned = BinnedSize(*resolutionRef);
        r.right = static_cast<int32_t>(binned.width);
        r.bottom = static_cast<int32_t>(binned.height);
    }
    const int32_t align = static_cast<int32_t>(GetLevelRangeAlign());
    if (align > 1) {
        // Left rounds up and right rounds down, so the aligned rectangle does not reach outside
        // the requested one. With an alignment of 4, 10 to 103 becomes 12 to 100, a width of 88.
        r.left = (r.left + align - 1) / align * align;
        r.right = r.right / align * align;
    }
    // The rectangle is sent as origin and size, not as two corners, and the size is taken after
    // alignment.
    values[9] = static_cast<uint16_t>(r.left);
    values[10] = static_cast<uint16_t>(r.top);
    values[11] = static_cast<uint16_t>(r.right - r.left);
    values[12] = static_cast<uint16_t>(r.bottom - r.top);
    uint32_t window[2] = {};
    LevelRangeWindow(r, window);
    // Each 32-bit window word is split with its high half first: 0x00012345 fills positions 13 and
    // 14 with 0x0001 and 0x2345.
    values[13] = static_cast<uint16_t>(window[0] >> 16);
    values[14] = static_cast<uint16_t>(window[0]);
    values[15] = static_cast<uint16_t>(window[1] >> 16);
    values[16] = static_cast<uint16_t>(window[1]);
    // Register and value are interleaved into 17 pairs, 68 bytes in all, and sent in one request.
    uint16_t list[34];
    for (int i = 0; i < 17; ++i) {
        list[2 * i] = regs[i];
        list[2 * i + 1] = values[i];
        if (LogOn(LOGMASK_VERBOSE))
            LogPrintf("%s: arr[%u] = %04x, %hu", "bWriteLevelRange", i, regs[i], values[i]);
        if (Bulk()) LogPrintf("%s: 0x%04x, 0x%04x", "bWriteRegBulk", regs[i], values[i]);
    }
    return VenReq(VenRequest{0, usb::kRequestRegisterList, 0, 0}, reinterpret_cast<uint8_t*>(list),
                  sizeof list, nullptr, true);
}
