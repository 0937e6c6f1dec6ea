// Reading SER sequences frame by frame and deleting single frames.
#include "files/SerFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "files/FileDemosaic.h"
#include "platform/picfile/InputFile.h"
#include "platform/picfile/SafeFileWriter.h"

namespace {

// Opens a SER sequence, turns single frames into pictures and can rewrite the file without its
// current frame. SerFile::Open checks the header once and keeps it with the descriptor and the
// frame index; ReadFrame and DeleteCurrentFrame rely on those checks for their sizes. ReadFrame
// moves the index and converts the data, while DeleteCurrentFrame removes the frame at that index.
// Both compute file offsets from the header size and the constant frame size, since frames lie one
// after another.
constexpr char kSerFileId[] = "LUCAM-RECORDER";

// Reads exactly `length` bytes or fails; short reads continue and end of file counts as failure.
// pread leaves the descriptor's position alone, so calls may come in any order.
bool SerReadAt(int fd, uint8_t* buffer, size_t length, uint64_t offset) {
    while (length > 0) {
        ssize_t got = ::pread(fd, buffer, length, off_t(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        buffer += got;
        length -= size_t(got);
        offset += uint64_t(got);
    }
    return true;
}

// A single write may take only part of the data, so the loop goes on from where it stopped and
// retries after a signal.
bool SerWriteAll(int fd, const uint8_t* data, size_t length) {
    while (length > 0) {
        ssize_t put = ::write(fd, data, length);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        length -= size_t(put);
    }
    return true;
}

// Needs a colour id from 8 to 11, which Open enforces for non-monochrome files: 8 picks "RGGB" and
// 11 picks "BGGR".
uint32_t SerPatternCode(int32_t colorId, int height) {
    static const char* const kSerPatterns[] = {"RGGB", "GRBG", "GBRG", "BGGR"};
    return BayerCodeForFileText(kSerPatterns[colorId - 8], height);
}

// Monochrome samples, already in stored row order, into the three samples of each pixel.
void SerGreyToPicture(const uint8_t* samples, uint8_t* picture, bool deep) {
    const BitmapInfoHeader& h = *DibHeader(picture);
    // Source rows are packed while picture rows may be padded, hence the separate stride.
    size_t width = size_t(h.biWidth), stride = DibStride(h), bytes = deep ? 2 : 1;
    uint8_t* pixels = DibPixels(picture);
    for (size_t y = 0; y < DibHeight(h); ++y) {
        uint8_t* row = pixels + stride * y;
        const uint8_t* src = samples + width * bytes * y;
        for (size_t x = 0; x < width; ++x)
            for (size_t c = 0; c < 3; ++c)
                std::memcpy(row + (3 * x + c) * bytes, src + x * bytes, bytes);
    }
}

}  // namespace

// Goes through memcpy because fields need not be aligned; the frame count, for one, sits at offset
// 38.
int32_t SerHeader::Field(size_t offset) const {
    int32_t v;
    std::memcpy(&v, bytes + offset, 4);
    return v;
}

void SerHeader::SetField(size_t offset, int32_t value) {
    std::memcpy(bytes + offset, &value, 4);
}

// Depths above 8 take two bytes per sample: 640 x 480 at 12 bits is 614400 bytes.
uint64_t SerHeader::FrameBytes() const {
    return uint64_t(Width()) * uint64_t(Height()) * (Depth() > 8 ? 2u : 1u);
}

SerFile::~SerFile() {
    Close();
}

void SerFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    header_ = SerHeader{};
    index_ = 0;
}

// Closes the previous file first, even if the new one then fails. Answers 0 on success, -1 when
// the file cannot be opened, -2 for an invalid header or a file too short for its frames, and -3
// for a colour id or depth that is not converted. The new file's state is stored only after all
// checks pass.
int SerFile::Open(const std::string& path) {
    Close();
    struct stat st;
    int fd = OpenInputFile(path, st);
    if (fd < 0) return -1;
    SerHeader header;
    int result = 0;
    if (!SerReadAt(fd, header.bytes, kSerHeaderSize, 0)) {
        result = -2;
    } else if (std::memcmp(header.bytes, kSerFileId, 14) != 0 || header.Width() < 8 ||
               header.Width() > 8192 || header.Height() < 8 || header.Height() > 8192 ||
               header.FrameCount() <= 0 || header.Depth() < 1 || header.Depth() > 16) {
        result = -2;
    } else if (header.ColorId() != 0 && (header.ColorId() < 8 || header.ColorId() > 11)) {
        result = -3;
    } else if (header.ColorId() != 0 && header.Depth() < 8) {
        // The demosaic routine converts Bayer frames of 8 to 16 bits only.
        result = -3;
    } else if (uint64_t(st.st_size) < header.FrameBytes() * uint64_t(header.FrameCount()) + kSerHeaderSize) {
        // The size product cannot overflow, because the dimensions were limited above: 8192 x 8192
        // x 2 bytes is 2^27, and a frame count below 2^31 keeps it under 2^58.
        result = -2;
    }
    if (result != 0) {
        ::close(fd);
        return result;
    }
    fd_ = fd;
    path_ = path;
    header_ = header;
    index_ = 0;
    return 0;
}

// Moves to the selected frame and converts it. Apart from the three named selectors, a negative
// value is a complemented frame number, so -(n + 1) picks frame n, and a non-negative one rereads
// the current frame. The index stays moved even if reading then fails.
DibBuffer SerFile::ReadFrame(int32_t selector) {
    if (fd_ < 0) return nullptr;
    int64_t index = index_;
    if (selector == kSerFirstFrame)
        index = 0;
    else if (selector == kSerNextFrame)
        index = int64_t(index_) + 1;
    else if (selector == kSerPreviousFrame)
        index = int64_t(index_) - 1;
    else if (selector < 0)
        index = ~int64_t(selector);
    // Stepping past either end stays on the first or last frame instead of failing.
    if (index < 0) index = 0;
    if (index >= header_.FrameCount()) index = header_.FrameCount() - 1;
    index_ = int32_t(index);

    int width = header_.Width(), height = header_.Height(), depth = header_.Depth();
    bool deep = depth > 8;
    uint64_t frameBytes = header_.FrameBytes();
    FileDemosaicRoutine demosaic = GetFileDemosaicRoutine();
    bool mono = header_.ColorId() == 0;
    if (!mono && !demosaic) return nullptr;
    std::vector<uint8_t> frame(frameBytes);
    if (!SerReadAt(fd_, frame.data(), frame.size(), kSerHeaderSize + uint64_t(index_) * frameBytes))
        return nullptr;
    DibBuffer picture = AllocateDib(width, height, deep ? 48 : 24);
    if (!picture) return nullptr;
    if (deep && header_.LittleEndian() != 0) {
        for (size_t i = 0; i + 1 < frame.size(); i += 2)
            std::swap(frame[i], frame[i + 1]);
    }
    // The file's first row becomes the top row, which pictures store last.
    size_t rowBytes = size_t(width) * (deep ? 2 : 1);
    std::vector<uint8_t> temp(rowBytes);
    // Swaps rows from the outside in; with an odd height the middle row is already in place.
    for (int i = 0; i < height / 2; ++i) {
        uint8_t* a = frame.data() + rowBytes * size_t(i);
        uint8_t* b = frame.data() + rowBytes * size_t(height - 1 - i);
        std::memcpy(temp.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, temp.data(), rowBytes);
    }
    // Conversion comes before the bit count is narrowed below, since SerGreyToPicture derives its
    // stride from the header, which must still say 48 or 24.
    if (mono)
        SerGreyToPicture(frame.data(), picture.get(), deep);
    else
        demosaic(SerPatternCode(header_.ColorId(), height), width, height, frame.data(),
                 DibPixels(picture.get()), uint8_t(depth), deep ? 48 : 24);
    // A depth whose three samples make no deep picture bit count (9, 13, 15) stays a 48-bit picture.
    if (deep && IsDeepRgbBitCount(3 * depth)) DibHeader(picture.get())->biBitCount = uint16_t(3 * depth);
    return picture;
}

bool SerFile::DeleteCurrentFrame() {
    if (fd_ < 0 || header_.FrameCount() <= 1) return false;
    struct stat st;
    if (::fstat(fd_, &st) != 0) return false;
    uint64_t frameBytes = header_.FrameBytes();
    uint64_t count = uint64_t(header_.FrameCount());
    uint64_t framesEnd = kSerHeaderSize + frameBytes * count;
    uint64_t size = uint64_t(st.st_size);
    // The frames may be followed by a table of 8-byte entries, one per frame; it is recognised by
    // file size alone.
    bool trailer = size >= framesEnd + 8 * count;
    uint64_t index = uint64_t(index_);
    SerHeader header = header_;
    header.SetField(38, int32_t(count - 1));

    bool written = WriteFileSafely(path_, [&](int out) {
        std::vector<uint8_t> buffer(1 << 20);
        // Copies [from, to) of the old file.
        auto copyRange = [&](uint64_t from, uint64_t to) {
            while (from < to) {
                size_t chunk = size_t(std::min<uint64_t>(buffer.size(), to - from));
                if (!SerReadAt(fd_, buffer.data(), chunk, from) || !SerWriteAll(out, buffer.data(), chunk))
                    return false;
                from += chunk;
            }
            return true;
        };
        uint64_t frameStart = kSerHeaderSize + index * frameBytes;
        // With 5 frames and index 2 this copies frames 0 and 1, then 3 and 4. The table below is
        // cut the same way, so entries and frames stay paired.
        bool ok = SerWriteAll(out, header.bytes, kSerHeaderSize) && copyRange(kSerHeaderSize, frameStart) &&
                  copyRange(frameStart + frameBytes, framesEnd);
        if (ok && trailer) {
            uint64_t stampStart = framesEnd + 8 * index;
            ok = copyRange(framesEnd, stampStart) && copyRange(stampStart + 8, framesEnd + 8 * count) &&
                 copyRange(framesEnd + 8 * count, size);
        } else if (ok) {
            ok = copyRange(framesEnd, size);
        }
        // close comes first so that it runs even after a failed copy, and its own error also fails
        // the write.
        return (::close(out) == 0) && ok;
    });
    if (!written) return false;
    // The old descriptor still refers to the file it was opened on, so the path is opened again.
    // If that fails, the old descriptor and header stay together.
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd_);
    fd_ = fd;
    header_ = header;
    // The last frame keeps the index (the next read clamps it); otherwise the index steps back so
    // that "next" shows the frame that followed the deleted one.
    if (index + 1 < count) --index_;
    return true;
}

DibBuffer ReadSerFirstFrame(const std::string& path) {
    SerFile file;
    if (file.Open(path) != 0) return nullptr;
    return file.ReadFrame(kSerFirstFrame);
}

// One tick is 100 ns, so a microsecond is 10 ticks: 1 000 000 gives the epoch value plus 10 000
// 000. Negative input steps back from the epoch, as unsigned arithmetic wraps to the right sum.
uint64_t SerTicksFromUnixMicroseconds(int64_t microseconds) {
    // 0001-01-01 to 1970-01-01 is 62 135 596 800 seconds.
    constexpr uint64_t kSerEpochTicks = 621355968000000000ull;
    return kSerEpochTicks + uint64_t(microseconds) * 10u;
}
