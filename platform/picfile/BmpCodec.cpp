// BmpCodec.cpp - reads and writes BMP files as the program's in-memory image blocks.
#include <unistd.h>
#include <cstdio>
#include <cstring>

#include "platform/picfile/Codec.h"
#include "platform/picfile/DecodeBudget.h"

namespace {

constexpr size_t kFileHeaderSize = 14;

// Copies the bytes because header fields sit at unaligned offsets, such as 10 and 14, where a
// direct uint32_t access would be undefined.
template <typename T>
T Read(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

bool IsAcceptedInfoSize(uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// A write may take fewer bytes than asked, so the loop goes on from where it stopped. A size of 0
// succeeds without a call, which is how an image with no colour table passes.
bool WriteAll(int fd, const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

// out.error starts as the damaged-file text so that a plain early return reports it; only the
// success path at the end clears it. The table and pixel ranges are checked against size before
// they are copied.
DecodedImage DecodeBmp(const uint8_t* data, size_t size) {
    DecodedImage out;
    out.error = kCorruptText;
    if (size < kFileHeaderSize + 40 || data[0] != 'B' || data[1] != 'M') return out;
    uint32_t pixelOffset = Read<uint32_t>(data + 10);
    uint32_t infoSize = Read<uint32_t>(data + 14);
    if (!IsAcceptedInfoSize(infoSize) || kFileHeaderSize + infoSize > size) return out;
    BitmapInfoHeader h;
    std::memcpy(&h, data + kFileHeaderSize, sizeof h);
    int bits = h.biBitCount;
    bool supported = h.biCompression == kBiRgb && h.biPlanes == 1 &&
                     (bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32);
    if (!supported) {
        out.error = kUnsupportedText;
        return out;
    }
    uint32_t height = DibHeight(h);
    if (h.biWidth <= 0 || height == 0 || uint32_t(h.biWidth) > kMaxSide || height > kMaxSide) return out;
    if (!DecodeSizeAcceptable(uint32_t(h.biWidth), height, uint32_t(bits), size)) return out;
    DibBuffer dib = AllocateDib(h.biWidth, int32_t(height), uint16_t(bits));
    if (!dib) return out;
    BitmapInfoHeader& dh = *DibHeader(dib.get());
    // A count of 0 in the file means the full table, 256 entries at 8 bits. A count above the full
    // one would overrun the room for the table in the new block, so it is refused next.
    uint32_t entries = bits <= 8 ? (h.biClrUsed ? h.biClrUsed : 1u << bits) : 0;
    if (entries > (bits <= 8 ? 1u << bits : 0)) return out;
    size_t tableOffset = kFileHeaderSize + infoSize;
    if (tableOffset + 4 * size_t(entries) > size) return out;
    if (entries) {
        // AllocateDib has filled an 8-bit table with greys; clearing it leaves the entries past a
        // short file table black.
        std::memset(dib.get() + sizeof(BitmapInfoHeader), 0, 4 * (size_t(1) << bits));
        std::memcpy(dib.get() + sizeof(BitmapInfoHeader), data + tableOffset, 4 * size_t(entries));
    }
    size_t stride = DibStride(dh);
    // Dividing the remaining bytes by the stride avoids a product that could overflow: 100 bytes
    // left at stride 16 hold 6 whole rows, so a height of 7 is refused.
    if (pixelOffset < tableOffset || pixelOffset > size || (size - pixelOffset) / stride < height) return out;
    dh.biXPelsPerMeter = h.biXPelsPerMeter;
    dh.biYPelsPerMeter = h.biYPelsPerMeter;
    for (uint32_t y = 0; y < height; ++y) {
        // A top-down file (negative height) stores the picture's top row first.
        uint32_t fileRow = h.biHeight > 0 ? height - 1 - y : y;
        std::memcpy(PictureRow(dib.get(), y), data + pixelOffset + size_t(fileRow) * stride, stride);
    }
    out.dib = std::move(dib);
    out.error.clear();
    return out;
}

// Rows go out bottom row first whatever order the block keeps, so the height is written positive.
// With 256 table entries the pixels start at 14 + 40 + 1024 = 1078.
bool EncodeBmp(int fd, const EncodeRequest& request) {
    const BitmapInfoHeader& src = *DibHeader(request.dib);
    BitmapInfoHeader h = src;
    h.biHeight = int32_t(DibHeight(src));
    h.biClrUsed = DibColorEntries(src);
    h.biSizeImage = uint32_t(DibStride(src) * DibHeight(src));
    uint32_t tableBytes = 4 * h.biClrUsed;
    uint32_t pixelOffset = uint32_t(kFileHeaderSize + sizeof h + tableBytes);
    uint8_t fileHeader[kFileHeaderSize] = {'B', 'M'};
    uint32_t fileSize = pixelOffset + h.biSizeImage;
    std::memcpy(fileHeader + 2, &fileSize, 4);
    std::memcpy(fileHeader + 10, &pixelOffset, 4);
    bool ok = WriteAll(fd, fileHeader, sizeof fileHeader) && WriteAll(fd, &h, sizeof h) &&
              WriteAll(fd, request.dib + sizeof(BitmapInfoHeader), tableBytes);
    for (uint32_t y = DibHeight(src); ok && y > 0; --y)
        ok = WriteAll(fd, PictureRow(request.dib, y - 1), DibStride(src));
    // close stands first in the test so that the descriptor is released even after a failed write.
    return ::close(fd) == 0 && ok;
}
