// PullCopy.cpp - copies processed and raw frames into a pulling caller's buffer at its bits and pitch.
#include "driver/api/camera/PullCopy.h"

#include <cstring>
#include <functional>
#include <iterator>

#include "driver/api/camera/DeliveryHeader.h"
#include "driver/core/Log.h"

namespace {

// Frames are checked, then copied into a caller's buffer, either as whole blocks of rows or row by
// row with channels added or dropped. CheckBits has to accept the kind and bits first, since
// CopyProcessed indexes this table with the kind unchecked. Both copies work out the pitch, refuse
// one shorter than a row, and hand a row-range function to InRows, which may spread it over
// several threads. Sample depth does not change in a copy, only the channel count.
constexpr uint32_t kKindChannels[] = {3, 3, 4, 1, 1, 4};

// These kinds hold 16-bit samples, so together with kKindChannels kind 1 is 3 x 16 = 48 bits per
// pixel, while kind 3 is 8.
bool Deep(uint32_t kind) {
    return kind == 1 || kind == 4 || kind == 5;
}

// One row of `width` pixels from `from` to `to` channels; a fourth channel made from three is written as 0
// only for 8-bit samples.
template <typename T>
void ConvertRow(const T* in, T* out, uint32_t width, uint32_t from, uint32_t to) {
    for (uint32_t x = 0; x < width; ++x, in += from, out += to) {
        if (to == 1) {
            // One channel made from several is the first one alone, not a mix of them.
            out[0] = in[0];
        } else if (from == 1) {
            out[0] = out[1] = out[2] = in[0];
        } else {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            if (to == 4 && from == 3 && sizeof(T) == 1) out[3] = 0;
        }
    }
}

// The rows 0..height - 1 through `split`, or at once on this thread when it is empty.
void InRows(const zv::RowSplit& split, uint32_t height, const std::function<void(int, int)>& rows) {
    // The row function refers to its caller's local variables, so split must not return before the
    // last piece is done; PullCopyThreads::Rows waits for that.
    if (split)
        split(static_cast<int>(height), rows);
    else
        rows(0, static_cast<int>(height));
}

}  // namespace

HRESULT CheckBits(uint32_t kind, int32_t& bits) {
    if (bits == 0) {
        if (kind >= 6) {
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: invalidarg, e = %u", "CheckBits", kind);
            return E_INVALIDARG;
        }
        bits = static_cast<int32_t>(OutputKindBits(kind));
        return S_OK;
    }
    const bool narrow = bits == 8 || bits == 24 || bits == 32;
    const bool wide = bits == 16 || bits == 48 || bits == 64;
    if (!narrow && !wide) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: invalidarg, bits = %d", "CheckBits", bits);
        return E_INVALIDARG;
    }
    // The sample depth must match the kind: kind 0 with 32 bits passes and gains a channel, while
    // kind 0 with 48 is refused because the copy cannot widen samples.
    if (kind >= 6 || Deep(kind) != wide) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: invalidarg, e = %u, bits = %d", "CheckBits", kind, bits);
        return E_INVALIDARG;
    }
    return S_OK;
}

bool SameLayoutAsCopy(uint32_t kind, int32_t bits, int32_t rowPitch, uint32_t width, uint32_t height) {
    if (kind >= std::size(kKindChannels)) return false;
    const uint32_t pixelBytes = kKindChannels[kind] * (Deep(kind) ? 2 : 1);
    if (bits != static_cast<int32_t>(pixelBytes * 8)) return false;
    const uint64_t row = uint64_t{width} * pixelBytes;
    const uint64_t turnedRow = uint64_t{height} * pixelBytes;
    // 1920 x 1080 at 24 bits gives rows of 5760 bytes and, turned, 3240, both multiples of 4; with
    // a height of 1082 the turned row is 3246 and the answer is false.
    if (row % 4 != 0 || turnedRow % 4 != 0) return false;
    // An explicit pitch has to equal the row in both orientations, so it passes only for square
    // frames.
    return rowPitch == 0 || rowPitch == -1 || (static_cast<uint64_t>(rowPitch) == row && row == turnedRow);
}

HRESULT CopyProcessed(const uint8_t* source, uint32_t width, uint32_t height, uint32_t kind, void* out,
                      int32_t bits, int32_t rowPitch, const zv::RowSplit& split) {
    const uint32_t from = kKindChannels[kind];
    const uint32_t sampleBytes = Deep(kind) ? 2 : 1;
    const uint32_t to = static_cast<uint32_t>(bits) / (8 * sampleBytes);
    const uint32_t pixelBytes = to * sampleBytes;
    const uint32_t sourceStride =
        (kind == 2 || kind == 5) ? width * from * sampleBytes : PaddedStride(width, OutputKindBits(kind));
    uint32_t pitch = static_cast<uint32_t>(rowPitch);
    if (rowPitch == 0)
        pitch = (to == 4) ? width * pixelBytes : PaddedStride(width, static_cast<uint32_t>(bits));
    else if (rowPitch == -1)
        pitch = width * pixelBytes;
    // The sign needs its own test: -2 cast to uint32_t is a huge pitch that would pass the length
    // check.
    if ((rowPitch < 0 && rowPitch != -1) || pitch < width * pixelBytes) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: bad, rowpitch = %d", "pullbuffer", rowPitch);
        return E_INVALIDARG;
    }
    auto* dest = static_cast<uint8_t*>(out);
    const auto rows = [&](int first, int last) {
        // The block copy takes the padding at the row ends with it, so the buffer must hold pitch
        // bytes for every row, the last included.
        if (from == to && pitch == sourceStride) {
            const size_t at = static_cast<size_t>(first) * pitch;
            std::memcpy(dest + at, source + at, static_cast<size_t>(last - first) * pitch);
            return;
        }
        // Here only the pixels are written, and any padding in the caller's rows keeps its old
        // bytes.
        for (auto y = static_cast<uint32_t>(first); y < static_cast<uint32_t>(last); ++y) {
            const uint8_t* in = source + static_cast<size_t>(y) * sourceStride;
            uint8_t* row = dest + static_cast<size_t>(y) * pitch;
            if (from == to)
                std::memcpy(row, in, width * pixelBytes);
            else if (sampleBytes == 1)
                ConvertRow(in, row, width, from, to);
            else
                ConvertRow(reinterpret_cast<const uint16_t*>(in), reinterpret_cast<uint16_t*>(row), width,
                           from, to);
        }
    };
    InRows(split, height, rows);
    return S_OK;
}

HRESULT CopyRaw(const uint8_t* source, uint32_t rowBytes, uint32_t height, void* out, int32_t rowPitch,
                const zv::RowSplit& split) {
    const uint32_t pitch = (rowPitch == 0 || rowPitch == -1) ? rowBytes : static_cast<uint32_t>(rowPitch);
    if ((rowPitch < 0 && rowPitch != -1) || pitch < rowBytes) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: bad, rowpitch = %d", "pullbuffer", rowPitch);
        return E_INVALIDARG;
    }
    auto* dest = static_cast<uint8_t*>(out);
    InRows(split, height, [&](int first, int last) {
        if (pitch == rowBytes) {
            const size_t at = static_cast<size_t>(first) * rowBytes;
            std::memcpy(dest + at, source + at, static_cast<size_t>(last - first) * rowBytes);
            return;
        }
        for (auto y = static_cast<size_t>(first); y < static_cast<size_t>(last); ++y)
            std::memcpy(dest + y * pitch, source + y * rowBytes, rowBytes);
    });
    return S_OK;
}
