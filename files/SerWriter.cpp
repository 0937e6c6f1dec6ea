// Writing SER sequences with their time-stamp trailer.
#include "files/SerWriter.h"

#include <cstring>

#include "files/FileDemosaic.h"
#include "files/SerFile.h"
#include "platform/picfile/DibLayout.h"

namespace {

void PutSerField(uint8_t* header, size_t offset, int32_t value) {
    std::memcpy(header + offset, &value, 4);
}

void PutSerText(uint8_t* header, size_t offset, const std::string& text) {
    std::memcpy(header + offset, text.data(), std::min<size_t>(text.size(), 40));
}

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
    if (file_) Close();
}

bool SerWriter::Open(const std::string& path, const SerWriterOptions& options) {
    if (file_) return false;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    options_ = options;
    frames_ = 0;
    failed_ = false;
    stamps_.clear();
    std::memset(header_, 0, sizeof header_);
    // The header is rewritten with its final values on closing.
    failed_ = std::fwrite(header_, 1, sizeof header_, file_) != sizeof header_;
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
    return true;
}

bool SerWriter::AddFrame(const uint8_t* rawFrame, uint64_t utcTicks) {
    if (!file_ || failed_ || !rawFrame) return false;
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
    bool deep = depth_ > 8;
    size_t rowBytes = size_t(width_) * (deep ? 2 : 1);
    int shift = (deep && options_.stretch == 1 && depth_ < 16) ? 16 - depth_ : 0;
    bool swap = deep && options_.byteOrder == 1;
    row_.resize(rowBytes);
    const uint8_t* pixels = DibPixels(rawFrame);
    // Top row first: stored rows run bottom-up.
    for (int32_t y = 0; y < height_; ++y) {
        const uint8_t* src = pixels + rowBytes * size_t(height_ - 1 - y);
        if (deep) {
            for (int32_t x = 0; x < width_; ++x) {
                uint16_t v;
                std::memcpy(&v, src + 2 * size_t(x), 2);
                v = uint16_t(v << shift);
                row_[2 * size_t(x)] = uint8_t(swap ? v >> 8 : v & 0xFF);
                row_[2 * size_t(x) + 1] = uint8_t(swap ? v & 0xFF : v >> 8);
            }
        } else {
            std::memcpy(row_.data(), src, rowBytes);
        }
        if (std::fwrite(row_.data(), 1, rowBytes, file_) != rowBytes) {
            failed_ = true;
            return false;
        }
    }
    stamps_.push_back(utcTicks);
    ++frames_;
    return true;
}

bool SerWriter::Close() {
    if (!file_) return false;
    bool ok = !failed_;
    PutSerField(header_, 38, frames_);
    for (uint64_t stamp : stamps_)
        ok = ok && std::fwrite(&stamp, 1, 8, file_) == 8;
    ok = ok && std::fseek(file_, 0, SEEK_SET) == 0 &&
         std::fwrite(header_, 1, sizeof header_, file_) == sizeof header_;
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    return ok;
}
