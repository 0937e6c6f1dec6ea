// FieldCorrection - averaging, applying, reading and writing the engine's dark and flat fields.
#include "platform/framehub/FieldCorrection.h"

#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/picfile/Codec.h"
#include "platform/picfile/DibLayout.h"

namespace {

// Collects frames into per-sample sums, turns them into an averaged field with a mean for each
// channel, and uses that field to correct later frames in place. A field comes either from a
// started averaging run or from a bitmap file, and correcting needs it to be switched on and of
// the frame's size. Each table guards its state with its own lock, so control calls can arrive
// between frames. Fields are stored without row padding, while frames and files carry it, so rows
// are addressed with two different steps.
constexpr int kFieldMaxFrames = 255;
constexpr int32_t kFieldStateNone = 0, kFieldStateOn = 1, kFieldStateOff = 2;
// A flat-field sample this dark or darker is left as it is: it holds no light to even out.
constexpr float kFieldFlatFloor = 1.0f;
constexpr int kFieldChannels = 3;

// Rounds to nearest before limiting, so 99.6 becomes 100, -2.4 becomes 0 and 300 becomes 255. The
// long limits match what lround returns, as clamp needs one type.
uint8_t FieldByte(double value) {
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

int FieldStride(int width) {
    return (width * 24 + 31) / 32 * 4;
}

}  // namespace

bool FieldTable::Start(int frames) {
    // The upper limit lets both counters fit the 8-bit places that Status gives them.
    if (frames < 1 || frames > kFieldMaxFrames) return false;
    std::lock_guard lock(lock_);
    wanted_ = frames;
    taken_ = 0;
    sum_.clear();
    // A zero size makes the first frame differ in Feed, which then allocates the sums. The present
    // field and its switch are untouched, so the old correction goes on while the new field is
    // gathered.
    sumWidth_ = sumHeight_ = 0;
    return true;
}

bool FieldTable::Feed(const uint8_t* bgr, int width, int height, int stride) {
    std::lock_guard lock(lock_);
    if (wanted_ == 0) return false;
    if (width != sumWidth_ || height != sumHeight_) {
        sum_.assign(static_cast<size_t>(width) * height * kFieldChannels, 0);
        sumWidth_ = width;
        sumHeight_ = height;
        // Sums of different sizes cannot be mixed, so the count restarts with this frame while the
        // number wanted stays.
        taken_ = 0;
    }
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = bgr + static_cast<size_t>(y) * stride;
        // The sums have no padding, so their row step is width * 3 samples, whereas the frame
        // moves by the caller's stride. At most 255 frames of 255 add up to 65025, far within 32
        // bits.
        uint32_t* out = sum_.data() + static_cast<size_t>(y) * width * kFieldChannels;
        for (int i = 0; i < width * kFieldChannels; ++i)
            out[i] += row[i];
    }
    if (++taken_ < wanted_) return false;
    field_.resize(sum_.size());
    double total[kFieldChannels] = {0, 0, 0};
    // Without padding, the index modulo 3 gives the channel: 0 blue, 1 green, 2 red.
    for (size_t i = 0; i < sum_.size(); ++i) {
        field_[i] = static_cast<float>(sum_[i]) / static_cast<float>(taken_);
        total[i % kFieldChannels] += field_[i];
    }
    const double pixels = static_cast<double>(width) * height;
    for (int c = 0; c < kFieldChannels; ++c)
        mean_[c] = static_cast<float>(total[c] / pixels);
    width_ = width;
    height_ = height;
    // Zero wanted frames ends the run, so later calls return at once until Start is called again.
    // The on or off switch carries over to the new field.
    wanted_ = taken_ = 0;
    sum_.clear();
    return true;
}

bool FieldTable::Has() const {
    std::lock_guard lock(lock_);
    return !field_.empty();
}

bool FieldTable::Enabled() const {
    std::lock_guard lock(lock_);
    return enabled_ && !field_.empty();
}

bool FieldTable::Enable(bool on) {
    std::lock_guard lock(lock_);
    // Refusing leaves the switch as it was; switching off succeeds even without a field.
    if (on && field_.empty()) return false;
    enabled_ = on;
    return true;
}

int32_t FieldTable::Status() const {
    std::lock_guard lock(lock_);
    const int32_t state = field_.empty() ? kFieldStateNone : enabled_ ? kFieldStateOn : kFieldStateOff;
    // With a field in use and 3 of 10 frames taken, this gives 1 | 3 << 8 | 10 << 16 = 0xA0301.
    // When no run is active the upper bits are 0.
    return state | (wanted_ ? (taken_ << 8 | wanted_ << 16) : 0);
}

bool FieldTable::Field(std::vector<uint8_t>* bgr, int* width, int* height) const {
    std::lock_guard lock(lock_);
    if (field_.empty()) return false;
    const int stride = FieldStride(width_);
    bgr->assign(static_cast<size_t>(stride) * height_, 0);
    for (int y = 0; y < height_; ++y)
        for (int i = 0; i < width_ * kFieldChannels; ++i)
            (*bgr)[static_cast<size_t>(y) * stride + i] =
                FieldByte(field_[static_cast<size_t>(y) * width_ * kFieldChannels + i]);
    *width = width_;
    *height = height_;
    return true;
}

// The input needs rows padded to 4 bytes, as ReadFieldFile delivers them. The new table is built
// before the lock is taken, so a frame being corrected does not wait for the conversion.
void FieldTable::SetField(const std::vector<uint8_t>& bgr, int width, int height) {
    const int stride = FieldStride(width);
    std::vector<float> field(static_cast<size_t>(width) * height * kFieldChannels);
    double total[kFieldChannels] = {0, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < width * kFieldChannels; ++i) {
            const float value = bgr[static_cast<size_t>(y) * stride + i];
            field[static_cast<size_t>(y) * width * kFieldChannels + i] = value;
            total[i % kFieldChannels] += value;
        }
    std::lock_guard lock(lock_);
    field_ = std::move(field);
    const double pixels = static_cast<double>(width) * height;
    for (int c = 0; c < kFieldChannels; ++c)
        mean_[c] = static_cast<float>(total[c] / pixels);
    width_ = width;
    height_ = height;
    enabled_ = false;
}

void FieldTable::Subtract(uint8_t* bgr, int width, int height, int stride) const {
    std::lock_guard lock(lock_);
    // A frame of another size passes unchanged, since field samples are matched to pixels by
    // position.
    if (!enabled_ || !Fits(width, height)) return;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bgr + static_cast<size_t>(y) * stride;
        const float* dark = field_.data() + static_cast<size_t>(y) * width * kFieldChannels;
        // A sample darker than the field ends at 0 instead of wrapping round: 10 - 12.4 gives 0.
        for (int i = 0; i < width * kFieldChannels; ++i)
            row[i] = FieldByte(row[i] - dark[i]);
    }
}

void FieldTable::Flatten(uint8_t* bgr, int width, int height, int stride) const {
    std::lock_guard lock(lock_);
    if (!enabled_ || !Fits(width, height)) return;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bgr + static_cast<size_t>(y) * stride;
        const float* flat = field_.data() + static_cast<size_t>(y) * width * kFieldChannels;
        // With a channel mean of 120, a spot whose field sample is 80 is raised by half, so 100
        // becomes 150. The floor also keeps the division away from zero.
        for (int i = 0; i < width * kFieldChannels; ++i)
            if (flat[i] > kFieldFlatFloor) row[i] = FieldByte(row[i] * mean_[i % kFieldChannels] / flat[i]);
    }
}

// The order matters: the dark table averages the raw frame before anything is subtracted, and the
// flat table averages after the dark step but before its own correction, or it would measure a
// picture already evened out. A field completed by this frame applies to this same frame if its
// switch is on.
uint32_t FieldCorrection::Process(uint8_t* bgr, int width, int height, int stride) {
    dark_.Feed(bgr, width, height, stride);
    dark_.Subtract(bgr, width, height, stride);
    const bool flatReady = flat_.Feed(bgr, width, height, stride);
    flat_.Flatten(bgr, width, height, stride);
    return flatReady ? kFlatReady : 0;
}

bool ReadFieldFile(const std::string& path, std::vector<uint8_t>* bgr, int* width, int* height) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const DecodedImage image = DecodeBmp(bytes.data(), bytes.size());
    // Other bit depths are refused because the copy below takes three bytes per pixel. The outputs
    // are still untouched at this point.
    if (!image.dib || DibHeader(image.dib.get())->biBitCount != 24) return false;
    const BitmapInfoHeader& header = *DibHeader(image.dib.get());
    const int w = header.biWidth, h = static_cast<int>(DibHeight(header));
    const int stride = FieldStride(w);
    bgr->assign(static_cast<size_t>(stride) * h, 0);
    for (int y = 0; y < h; ++y)
        std::copy_n(PictureRow(image.dib.get(), static_cast<uint32_t>(y)), w * kFieldChannels,
                    bgr->data() + static_cast<size_t>(y) * stride);
    *width = w;
    *height = h;
    return true;
}

bool WriteFieldFile(const std::string& path, const std::vector<uint8_t>& bgr, int width, int height) {
    // The bitmap is built before the file is opened, so a failed allocation does not truncate an
    // existing file.
    DibBuffer dib = AllocateDib(width, height, 24);
    if (!dib) return false;
    const int stride = FieldStride(width);
    for (int y = 0; y < height; ++y)
        std::copy_n(bgr.data() + static_cast<size_t>(y) * stride, width * kFieldChannels,
                    PictureRow(dib.get(), static_cast<uint32_t>(y)));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    EncodeRequest request;
    request.dib = dib.get();
    return EncodeBmp(fd, request);
}
