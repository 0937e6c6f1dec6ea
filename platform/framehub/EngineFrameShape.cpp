// EngineFrameShape - the region of interest, mirrors, negative and grey video of the engine's simulated
// devices.
#include <algorithm>
#include <cstring>

#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/FramehubEngine.h"

namespace {

// Turns a rendered frame into the delivered one in a single buffer, and keeps the device settings
// that describe that change. The free function holds no state and works from the shape it is
// passed, while the methods read and write the region, mirror, negative and grey fields under the
// device lock. Mirror changes pass through one routine that expects the lock to be held already
// and leaves an event bit for a sam device. Regions are checked when they are stored, since the
// cutting step does no bounds check of its own.
constexpr int32_t kShapeInvalidArg = static_cast<int32_t>(0x80070057);
constexpr uint32_t kShapeMirrorLeftRight = 1;
constexpr uint32_t kShapeMirrorTopBottom = 2;
constexpr int kShapeBytesPerPixel = 3;
constexpr uint8_t kShapeFullScale = 255;
// Luminance weights of blue, green and red in 256ths.
constexpr int kShapeGreyWeight[3] = {29, 150, 77};
// The three weights add up to 256, so shifting by 8 divides by their sum and white stays 255.
constexpr int kShapeGreyShift = 8;

// Rounds the row's bytes up to a multiple of 4: a width of 5 takes 15 bytes and gives 16.
int ShapeRowStride(int width) {
    return (width * kShapeBytesPerPixel + 3) / 4 * 4;
}

}  // namespace

// The region is cut first, so its coordinates refer to the unmirrored picture and the later steps
// touch just the pixels kept. The region must lie inside `full`; nothing here checks it.
EngineSize ShapeEngineFrame(std::vector<uint8_t>& buffer, EngineSize full, const EngineFrameShape& shape) {
    EngineSize out = full;
    if (shape.roiWidth > 0 && shape.roiHeight > 0) {
        // Rows move towards the start only, so the cut-out can be made in place.
        const int fromStride = ShapeRowStride(full.width), toStride = ShapeRowStride(shape.roiWidth);
        // Source and target rows can overlap, hence memmove. Going from the top row down matters
        // too, because a target row ends no later than the next source row begins.
        for (int y = 0; y < shape.roiHeight; ++y)
            std::memmove(buffer.data() + static_cast<size_t>(y) * toStride,
                         buffer.data() + static_cast<size_t>(y + shape.roiY) * fromStride +
                             static_cast<size_t>(shape.roiX) * kShapeBytesPerPixel,
                         static_cast<size_t>(shape.roiWidth) * kShapeBytesPerPixel);
        out = {shape.roiWidth, shape.roiHeight};
        buffer.resize(static_cast<size_t>(toStride) * out.height);
    }
    const int stride = ShapeRowStride(out.width);
    for (int y = 0; y < out.height; ++y) {
        uint8_t* row = buffer.data() + static_cast<size_t>(y) * stride;
        // Whole pixels are swapped, three bytes at a time, so blue, green and red keep their
        // order; the middle column of an odd width stays put.
        if (shape.flip & kShapeMirrorLeftRight)
            for (int a = 0, b = out.width - 1; a < b; ++a, --b)
                std::swap_ranges(row + a * kShapeBytesPerPixel, row + (a + 1) * kShapeBytesPerPixel,
                                 row + b * kShapeBytesPerPixel);
        if (shape.negative)
            for (int i = 0; i < out.width * kShapeBytesPerPixel; ++i)
                row[i] = static_cast<uint8_t>(kShapeFullScale - row[i]);
        // Runs after the negative, so the luminance is that of the inverted colours. Pure red
        // without the negative gives 77 * 255 >> 8 = 76 in all three channels.
        if (shape.grey)
            for (uint8_t* pixel = row; pixel < row + out.width * kShapeBytesPerPixel;
                 pixel += kShapeBytesPerPixel) {
                const int sum = kShapeGreyWeight[0] * pixel[0] + kShapeGreyWeight[1] * pixel[1] +
                                kShapeGreyWeight[2] * pixel[2];
                std::fill(pixel, pixel + kShapeBytesPerPixel, static_cast<uint8_t>(sum >> kShapeGreyShift));
            }
    }
    if (shape.flip & kShapeMirrorTopBottom)
        for (int a = 0, b = out.height - 1; a < b; ++a, --b)
            std::swap_ranges(buffer.data() + static_cast<size_t>(a) * stride,
                             buffer.data() + static_cast<size_t>(a + 1) * stride,
                             buffer.data() + static_cast<size_t>(b) * stride);
    return out;
}

int32_t EngineDevice::PutRoi(int32_t x, int32_t y, int32_t width, int32_t height) {
    std::lock_guard lock(lock_);
    const bool whole = x == 0 && y == 0 && width == 0 && height == 0;
    // Comparing against the size minus the offset avoids adding x and width, which could overflow.
    // On a 640 wide video x = 600 accepts a width of 40 and refuses 41.
    const bool inside = x >= 0 && y >= 0 && width > 0 && height > 0 && width <= videoSize_.width - x &&
                        height <= videoSize_.height - y;
    // A refused region leaves the one in force unchanged.
    if (!whole && !inside) return kShapeInvalidArg;
    roiX_ = x;
    roiY_ = y;
    roiWidth_ = width;
    roiHeight_ = height;
    return 0;
}

void EngineDevice::GetRoi(int32_t* x, int32_t* y, int32_t* width, int32_t* height) const {
    std::lock_guard lock(lock_);
    const bool roi = roiWidth_ > 0;
    *x = roi ? roiX_ : 0;
    *y = roi ? roiY_ : 0;
    *width = roi ? roiWidth_ : videoSize_.width;
    *height = roi ? roiHeight_ : videoSize_.height;
}

void EngineDevice::PutFlip(uint32_t bits, uint32_t mask) {
    std::lock_guard lock(lock_);
    SetMirrors(bits, mask);
}

// Takes no lock itself: the mutex is not recursive, so locking again under PutFlip would be an
// error.
void EngineDevice::SetMirrors(uint32_t bits, uint32_t mask) {
    mask &= kShapeMirrorLeftRight | kShapeMirrorTopBottom;
    const uint32_t before = flip_;
    // Bits outside the mask keep their state: with flip_ 1, bits 2 and mask 2 the result is 3.
    flip_ = (flip_ & ~mask) | (bits & mask);
    // Writing the value already set raises no event. The atomic OR keeps button bits that other
    // threads add without the lock.
    if (family_ == kEngineSam && flip_ != before) pendingEvents_.fetch_or(kSamEventFlip);
}

uint32_t EngineDevice::MirrorBit(int32_t property) const {
    struct FamilyMirrors {
        int family;
        int32_t leftRight, topBottom;
    };
    static constexpr FamilyMirrors kMirrors[] = {
        {kEngineFbs, kFbsMirrorLeftRight, kFbsMirrorTopBottom},
        {kEngineHis, kHisMirrorLeftRight, kHisMirrorTopBottom},
        {kEngineSam, kSamMirrorLeftRight, kSamMirrorTopBottom},
    };
    for (const FamilyMirrors& each : kMirrors) {
        // Families number their properties independently, so a number counts as a mirror only
        // within the device's own family.
        if (each.family != family_) continue;
        if (property == each.leftRight) return kShapeMirrorLeftRight;
        if (property == each.topBottom) return kShapeMirrorTopBottom;
    }
    return 0;
}

uint32_t EngineDevice::Flip() const {
    std::lock_guard lock(lock_);
    return flip_;
}

void EngineDevice::PutNegative(bool on) {
    std::lock_guard lock(lock_);
    negative_ = on;
}

bool EngineDevice::Negative() const {
    std::lock_guard lock(lock_);
    return negative_;
}

void EngineDevice::PutGrey(bool on) {
    std::lock_guard lock(lock_);
    grey_ = on;
}

bool EngineDevice::Grey() const {
    std::lock_guard lock(lock_);
    return grey_;
}
