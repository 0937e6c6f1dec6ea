// Writing SER sequences with their time-stamp trailer.
#include "files/SerWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/FileDemosaic.h"
#include "files/SerFile.h"
#include "platform/picfile/DibLayout.h"

namespace {

// How stale the header's frame count may grow while frames are written.
constexpr auto kSerCountRefresh = std::chrono::seconds(1);
// The same offset that SerHeader::FrameCount reads; UpdateHeader and Close both write the count
// here.
constexpr size_t kSerFrameCountOffset = 38;

// Header fields such as the width at offset 26 are not aligned to four bytes, so the value is
// copied with memcpy instead of stored through an int32_t pointer. It lands in the machine's own
// byte order.
void PutSerField(uint8_t* header, size_t offset, int32_t value) {
    std::memcpy(header + offset, &value, 4);
}

// Text fields start 40 bytes apart (42, 82, 122), so a 50-byte text is cut to 40 to keep it out of
// the next field. A full field has no terminating zero; a shorter text leaves the zeros that Open
// put there.
void PutSerText(uint8_t* header, size_t offset, const std::string& text) {
    std::memcpy(header + offset, text.data(), std::min<size_t>(text.size(), 40));
}

// The position in the pattern table gives the id: "GBRG" is entry 2 and yields 10. A code without
// a Bayer text, or with a text not in the table, yields 0.
int32_t SerColorIdForCode(uint32_t code, int height) {
    const char* text = BayerFileTextForCode(code, height);
    if (!text) return 0;
    static const char* const kSerWriterPatterns[] = {"RGGB", "GRBG", "GBRG", "BGGR"};
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(text, kSerWriterPatterns[i]) == 0) return 8 + i;
    return 0;
}

}  // namespace

SerWriter::~SerWriter() {
    // Finishes a file that is still open, trailer included, but the result is lost; a caller who
    // needs to know about failures must call Close itself.
    if (fd_ >= 0) Close();
}

// Keeps writing until all bytes are out, since pwrite may take only part of them. The offset is
// explicit, so header updates and frame writes cannot disturb each other's position. A size of
// zero succeeds without writing.
bool SerWriter::WriteAt(uint64_t offset, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::pwrite(fd_, data, size, off_t(offset));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= size_t(written);
        offset += uint64_t(written);
    }
    return true;
}

bool SerWriter::Open(const std::string& path, const SerWriterOptions& options) {
    if (fd_ >= 0) return false;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) return false;
    options_ = options;
    frames_ = 0;
    stamps_.clear();
    // Clears what an earlier recording left in the header. Writing the zeros now also reserves the
    // first 178 bytes, which UpdateHeader later overwrites in place.
    std::memset(header_, 0, sizeof header_);
    // Filled in with the first frame.
    failed_ = !WriteAt(0, header_, sizeof header_);
    return !failed_;
}

bool SerWriter::StartWith(const uint8_t* rawFrame) {
    const BitmapInfoHeader& h = *DibHeader(rawFrame);
    width_ = h.biWidth;
    height_ = int32_t(DibHeight(h));
    depth_ = h.biBitCount;
    code_ = h.biCompression;
    if (width_ < 8 || width_ > 8192 || height_ < 8 || height_ > 8192 || depth_ < 1 || depth_ > 16)
        return false;
    int32_t stored = depth_;
    // The depth the file will state: 12-bit samples with stretch on are stored as 16, while 8-bit
    // and 16-bit samples keep their own depth.
    if (options_.stretch == 1 && depth_ >= 9 && depth_ <= 15) stored = 16;
    std::memcpy(header_, "LUCAM-RECORDER", 14);
    PutSerField(header_, 18, SerColorIdForCode(code_, height_));
    PutSerField(header_, 22, depth_ > 8 && options_.byteOrder == 1 ? 1 : 0);
    PutSerField(header_, 26, width_);
    PutSerField(header_, 30, height_);
    PutSerField(header_, 34, stored);
    PutSerText(header_, 42, options_.observer);
    PutSerText(header_, 82, options_.instrument);
    PutSerText(header_, 122, options_.telescope);
    // This size is also the distance between frames in the file, so it must not change while
    // recording. A 640 x 480 frame of 12-bit samples takes 614400 bytes.
    frame_.resize(size_t(width_) * size_t(height_) * (depth_ > 8 ? 2 : 1));
    return true;
}

void SerWriter::FillFrame(const uint8_t* rawFrame) {
    const bool deep = depth_ > 8;
    const size_t rowBytes = size_t(width_) * (deep ? 2 : 1);
    // Moves the top sample bit to bit 15: 12-bit samples shift by 4, so 0x0ABC becomes 0xABC0.
    const int shift = (deep && options_.stretch == 1 && depth_ < 16) ? 16 - depth_ : 0;
    const bool swap = deep && options_.byteOrder == 1;
    const uint8_t* pixels = DibPixels(rawFrame);
    // Top row first: stored rows run bottom-up.
    for (int32_t y = 0; y < height_; ++y) {
        const uint8_t* src = pixels + rowBytes * size_t(height_ - 1 - y);
        uint8_t* row = frame_.data() + rowBytes * size_t(y);
        if (!deep) {
            std::memcpy(row, src, rowBytes);
            continue;
        }
        for (int32_t x = 0; x < width_; ++x) {
            uint16_t v;
            std::memcpy(&v, src + 2 * size_t(x), 2);
            v = uint16_t(v << shift);
            // The two bytes are picked by shifting, so the order in the file does not depend on
            // the machine: 0xABC0 is stored as AB C0 when swapped, else as C0 AB.
            row[2 * size_t(x)] = uint8_t(swap ? v >> 8 : v & 0xFF);
            row[2 * size_t(x) + 1] = uint8_t(swap ? v & 0xFF : v >> 8);
        }
    }
}

// The whole header after the first frame, then only its frame count: both overwrite bytes the
// file already has, so they need no room on a full disk.
bool SerWriter::UpdateHeader() {
    const auto now = std::chrono::steady_clock::now();
    // The first frame passes this test whatever the time, because the full header must follow it.
    // A count skipped here is caught up by a later frame or by Close.
    if (frames_ > 1 && now - headerWritten_ < kSerCountRefresh) return true;
    headerWritten_ = now;
    PutSerField(header_, kSerFrameCountOffset, frames_);
    if (frames_ == 1) return WriteAt(0, header_, sizeof header_);
    return WriteAt(kSerFrameCountOffset, header_ + kSerFrameCountOffset, 4);
}

// A frame refused for its format leaves failed_ alone, so later matching frames are still taken;
// only a failed write makes the refusal lasting.
bool SerWriter::AddFrame(const uint8_t* rawFrame, uint64_t utcTicks) {
    if (fd_ < 0 || failed_ || !rawFrame) return false;
    const BitmapInfoHeader& h = *DibHeader(rawFrame);
    if (!IsRawFrameDib(h)) return false;
    if (frames_ == 0) {
        if (!StartWith(rawFrame)) return false;
        std::memcpy(header_ + 162, &options_.startTicks, 8);
        std::memcpy(header_ + 170, &utcTicks, 8);
    } else if (h.biWidth != width_ || int32_t(DibHeight(h)) != height_ || h.biBitCount != depth_ ||
               h.biCompression != code_) {
        return false;
    }
    FillFrame(rawFrame);
    // Frame n starts at 178 + n * frame size. frames_ grows only after the write succeeds, so a
    // partly written frame is never counted.
    if (!WriteAt(kSerHeaderSize + uint64_t(frames_) * frame_.size(), frame_.data(), frame_.size())) {
        failed_ = true;
        return false;
    }
    // Kept in step with frames_, one stamp per counted frame, so that the trailer has the right
    // length.
    stamps_.push_back(utcTicks);
    ++frames_;
    failed_ = !UpdateHeader();
    return !failed_;
}

bool SerWriter::Close() {
    if (fd_ < 0) return false;
    // An earlier failure only decides the result. In the steps below the call stands left of "&&
    // ok", so it runs even when ok is already false.
    bool ok = !failed_;
    // A frame cut short by a failed write goes; the trailer follows the last whole frame.
    const uint64_t end = kSerHeaderSize + uint64_t(frames_) * frame_.size();
    ok = ::ftruncate(fd_, off_t(end)) == 0 && ok;
    const bool trailer = WriteAt(end, reinterpret_cast<const uint8_t*>(stamps_.data()), stamps_.size() * 8);
    // Readers take a trailer only when it is whole.
    if (!trailer && ::ftruncate(fd_, off_t(end)) != 0) ok = false;
    ok = ok && trailer;
    // Brings the count up to date, as UpdateHeader may have skipped the last frames.
    PutSerField(header_, kSerFrameCountOffset, frames_);
    ok = WriteAt(0, header_, sizeof header_) && ok;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    return ok;
}
