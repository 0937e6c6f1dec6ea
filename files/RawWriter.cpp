// The RAW writer: an optional header of up to six numbers, then the frame's samples.
#include "files/RawWriter.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "files/ImageFileInfo.h"
#include "platform/picfile/DibLayout.h"
#include "platform/picfile/SafeFileWriter.h"

namespace {

// One write call may take only part of the data: if 4096 of 10000 bytes go out, the loop goes on
// with the remaining 5904. An interrupted call is repeated, and a result of 0 counts as failure so
// the loop can't spin. Length 0 succeeds at once.
bool RawWriteAll(int fd, const uint8_t* data, size_t length) {
    while (length > 0) {
        ssize_t put = ::write(fd, data, length);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        length -= size_t(put);
    }
    return true;
}

// The fields go out back to back in layout order, so a reader has to know the layout. A count of 0
// writes nothing and is no error; the first failed write stops the header.
bool WriteRawHeader(int fd, const BitmapInfoHeader& h, const RawHeaderOptions& options, uint32_t exposure,
                    uint32_t gain) {
    bool big = options.byteOrder == 1;
    for (const RawHeaderEntry& entry : options.layout) {
        bool ok = true;
        switch (entry.kind) {
            case kRawWidth:
                ok = WriteRawHeaderField(fd, entry.bytes, big, uint32_t(h.biWidth));
                break;
            case kRawHeight:
                ok = WriteRawHeaderField(fd, entry.bytes, big, uint32_t(h.biHeight));
                break;
            case kRawExpoGain:
                ok = WriteRawHeaderField(fd, entry.bytes, big, gain);
                break;
            case kRawBayer:
                // The pattern letters as they lie in memory, whatever the byte order.
                if (entry.bytes == 4)
                    ok = RawWriteAll(fd, reinterpret_cast<const uint8_t*>(&h.biCompression), 4);
                break;
            case kRawBitDepth:
                ok = WriteRawHeaderField(fd, entry.bytes, big, h.biBitCount);
                break;
            case kRawExpoTime:
                // An exposure time with any other count is left out, as AllowsBytes permits only 4
                // or 0 for it.
                if (entry.bytes == 4) ok = WriteRawHeaderField(fd, 4, big, exposure);
                break;
            default:
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool WriteRawSamples(int fd, const uint8_t* frame, const RawHeaderOptions& options) {
    const BitmapInfoHeader& h = *DibHeader(frame);
    size_t width = size_t(h.biWidth), height = DibHeight(h);
    const uint8_t* samples = DibPixels(frame);
    // Samples of up to 8 bits take one byte each and have no byte order or stretch, so the frame
    // goes out in one piece, without row padding.
    if (h.biBitCount <= 8) return RawWriteAll(fd, samples, width * height);
    // Moves the top bit of a deep sample to bit 15: 12 bits give a shift of 4, so 0x0FFF becomes
    // 0xFFF0. With 16 bits or stretch off, the shift is 0 and the values stay as they are.
    int shift = options.stretch && h.biBitCount < 16 ? 16 - h.biBitCount : 0;
    bool big = options.byteOrder == 1;
    // One row is converted at a time in a reused buffer, which keeps the frame untouched and needs
    // one write per row instead of one per sample.
    std::vector<uint8_t> row(2 * width);
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* src = samples + 2 * width * y;
        for (size_t x = 0; x < width; ++x) {
            uint16_t v;
            // memcpy reads the sample without requiring `src` to be aligned for 16-bit access.
            std::memcpy(&v, src + 2 * x, 2);
            v = uint16_t(v << shift);
            // Splitting by shifts fixes the file's order independently of the machine: 0x1230 is
            // written as 12 30 for big-endian and 30 12 for little-endian.
            row[2 * x] = uint8_t(big ? v >> 8 : v & 0xFF);
            row[2 * x + 1] = uint8_t(big ? v & 0xFF : v >> 8);
        }
        if (!RawWriteAll(fd, row.data(), row.size())) return false;
    }
    return true;
}

}  // namespace

// A width of 1920 (0x0780) in two bytes becomes 80 07 little-endian or 07 80 big-endian. Only the
// low byteCount bytes of the value are kept. A count other than 1, 2 or 4 writes nothing and still
// returns true, which is how switched-off fields pass.
bool WriteRawHeaderField(int fd, int byteCount, bool bigEndian, uint32_t value) {
    uint8_t bytes[4];
    if (byteCount != 1 && byteCount != 2 && byteCount != 4) return true;
    for (int i = 0; i < byteCount; ++i) {
        int shift = bigEndian ? 8 * (byteCount - 1 - i) : 8 * i;
        bytes[i] = uint8_t(value >> shift);
    }
    return RawWriteAll(fd, bytes, size_t(byteCount));
}

// Returns 1 when the file was written and 0 otherwise. A null frame, or one IsRawFrameDib refuses,
// is turned away before the path is touched.
int WriteRawImage(const std::string& path, const uint8_t* frame, const RawHeaderOptions& options,
                  uint32_t exposureNumerator, uint32_t gain) {
    if (!frame || !IsRawFrameDib(*DibHeader(frame))) return 0;
    bool ok = WriteFileSafely(path, [&](int fd) {
        bool written = WriteRawHeader(fd, *DibHeader(frame), options, exposureNumerator, gain) &&
                       WriteRawSamples(fd, frame, options);
        // The callback closes the descriptor itself. close stands first in the expression so that
        // it also runs after a failed write, and its own error makes the save fail, since some
        // write errors appear only then.
        return (::close(fd) == 0) && written;
    });
    return ok ? 1 : 0;
}

// Takes the options from the info record: stretch at offset 0, byte order at 4, then six two-byte
// entries from 8, 20 bytes in all. The last copy relies on RawHeaderEntry being exactly `kind`
// followed by `bytes`; adding or reordering members there would misread the record.
int WriteRawImage(const std::string& path, const uint8_t* frame, const ImageFileInfo& info) {
    RawHeaderOptions options;
    std::memcpy(&options.stretch, info.data() + ImageFileInfo::kRawOptions, 4);
    std::memcpy(&options.byteOrder, info.data() + ImageFileInfo::kRawOptions + 4, 4);
    std::memcpy(options.layout.data(), info.data() + ImageFileInfo::kRawOptions + 8, 12);
    return WriteRawImage(path, frame, options, info.Get<uint32_t>(picrec::kExposureNum),
                         info.Get<uint32_t>(ImageFileInfo::kGain));
}
