// DibEdge.cpp - Sobel and Roberts magnitudes with their border copies, and the edge dispatcher.
#include "imaging/ops/filters/DibEdge.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "imaging/ops/DibAccess.h"
#include "imaging/ops/ImageBands.h"
#include "imaging/ops/filters/BuiltinKernels.h"
#include "imaging/ops/filters/DibConvolve.h"
#include "imaging/ops/filters/FilterFrame.h"
#include "imaging/ops/filters/SobelRow.h"

namespace {

// The sum is done in double and limited before the cast, because converting a double above 255 to
// uint8_t is undefined. The cast drops the fraction: gradients 3 and 4 give 5, 1 and 1 give 1.
uint8_t Magnitude(int gx, int gy) {
    return uint8_t(std::min(std::sqrt(double(gx) * gx + double(gy) * gy), 255.0));
}

// The frame of an image the operators filter; `skip` when the depth is one they leave alone.
bool EdgeFrame(uint8_t* image, int smallest, std::optional<FilterFrame>& frame, bool& skip) {
    skip = false;
    // Callers test the return value first, then `skip`, and only then use the frame, which is
    // empty in both other cases.
    if (!image) return false;
    frame = FilterFrameOf(image);
    if (!frame) {
        // No frame can mean an unhandled depth or another failure, so the depth decides: a 4-bit
        // image is skipped with success, while an 8- or 24-bit one without a frame is refused.
        const int bits = DibHeader(image)->biBitCount;
        skip = bits != 8 && bits != 24;
        return skip;
    }
    return frame->width >= smallest && frame->height >= smallest;
}

// `to` and `from` are columns, not byte offsets.
void CopyPixel(uint8_t* row, int to, int from, int channels) {
    std::memmove(row + to * channels, row + from * channels, size_t(channels));
}

}  // namespace

bool DibSobel(uint8_t* image) {
    constexpr int kSmallest = 3;
    std::optional<FilterFrame> frame;
    bool skip = false;
    if (!EdgeFrame(image, kSmallest, frame, skip)) return false;
    if (skip) return true;
    const int ch = frame->channels;
    const size_t stride = frame->stride;
    // Runs after the row's inner pixels are written, since it copies their results outwards. In a
    // picture three pixels wide both border columns take column 1.
    const auto finishRow = [&](uint8_t* out) {
        CopyPixel(out, frame->width - 1, frame->width - 2, ch);
        CopyPixel(out, 0, 1, ch);
    };
    // A large image is worked in bands from a copy; otherwise in place, upwards, each row's input kept
    // in one of two row copies before it is overwritten.
    const int64_t pixels = int64_t(frame->width) * frame->height;
    if (pixels >= kImageBandMinPixels && ImageBandCount() > 1) {
        const std::unique_ptr<uint8_t[]> copy = NewFrameCopy(*frame);
        // Nothing has been written yet, so a failed copy leaves the image as it was.
        if (!copy) return false;
        CopyFrameInBands(*frame, copy.get());
        // Rows 1 to height - 2, each from the copy.
        ForEachImageRow(frame->width, uint32_t(frame->height - 2), [&](uint32_t inner) {
            // The shift by one keeps both neighbour rows inside the copy: with height 5, inner 0
            // to 2 become rows 1 to 3.
            const int y = int(inner) + 1;
            uint8_t* out = frame->Row(y);
            const uint8_t* mid = copy.get() + stride * size_t(y);
            SobelRow(mid - stride, mid, mid + stride, out, frame->width, ch);
            finishRow(out);
        });
    } else {
        // On entry to each round `below` holds row y - 1 and `here` row y, both as they were
        // before filtering. Row y + 1 can be read from the image itself because it has not been
        // overwritten yet.
        std::vector<uint8_t> below, here;
        try {
            below.assign(frame->Row(0), frame->Row(0) + stride);
            here.assign(frame->Row(1), frame->Row(1) + stride);
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (int y = 1; y <= frame->height - 2; ++y) {
            uint8_t* out = frame->Row(y);
            SobelRow(below.data(), here.data(), frame->Row(y + 1), out, frame->width, ch);
            finishRow(out);
            // Row y's input becomes the next round's `below`, and the freed buffer takes row y + 1
            // before that row is written. After y = 1 the two hold rows 1 and 2.
            std::swap(below, here);
            std::memcpy(here.data(), frame->Row(y + 1), stride);
        }
    }
    const size_t rowBytes = size_t(frame->width) * size_t(ch);
    // The border rows come last so that they copy finished rows, border columns included; each
    // corner thus gets its nearest inner pixel.
    std::memcpy(frame->Row(frame->height - 1), frame->Row(frame->height - 2), rowBytes);
    std::memcpy(frame->Row(0), frame->Row(1), rowBytes);
    return true;
}

bool DibRoberts(uint8_t* image) {
    constexpr int kSmallest = 2;
    std::optional<FilterFrame> frame;
    bool skip = false;
    if (!EdgeFrame(image, kSmallest, frame, skip)) return false;
    if (skip) return true;
    // Each output row reads the row before it in memory, which another band may already have
    // overwritten, so all input comes from the copy.
    const std::unique_ptr<uint8_t[]> copy = NewFrameCopy(*frame);
    if (!copy) return false;
    CopyFrameInBands(*frame, copy.get());
    const int ch = frame->channels;
    // Rows 1 to height - 1, each from the copy.
    ForEachImageRow(frame->width, uint32_t(frame->height - 1), [&](uint32_t inner) {
        const int y = int(inner) + 1;
        const uint8_t* here = copy.get() + frame->stride * size_t(y);
        const uint8_t* below = copy.get() + frame->stride * size_t(y - 1);
        uint8_t* out = frame->Row(y);
        // Stops one column early because each pixel reads its right neighbour.
        for (int x = 0; x <= frame->width - 2; ++x)
            for (int c = 0; c < ch; ++c) {
                const int m = x * ch + c;
                const int r = (x + 1) * ch + c;
                // The two differences run along the diagonals. With 10, 20 in this row and 30, 50
                // in the row below, they are 10 - 50 = -40 and 30 - 20 = 10, giving 41.
                out[m] = Magnitude(here[m] - below[r], below[m] - here[r]);
            }
        CopyPixel(out, frame->width - 1, frame->width - 2, ch);
    });
    // Row 0 has no row below it to read, so it repeats row 1, once that row and its last column
    // are done.
    std::memcpy(frame->Row(0), frame->Row(1), size_t(frame->width) * size_t(ch));
    return true;
}

// Sobel and Roberts take no notice of size, passes or strength, and Sculpt takes none of size.
bool DibEdgeFilter(uint8_t* image, int size, int passes, int strength, int op) {
    KernelFamily family;
    switch (op) {
        case kEdgeSobel:
            return DibSobel(image);
        case kEdgeRoberts:
            return DibRoberts(image);
        case kEdgeSculpt:
            return DibConvolve(image, SculptKernel(), passes, strength);
        case kEdgeLaplace:
            family = KernelFamily::Laplace;
            break;
        case kEdgeHorizontal:
            family = KernelFamily::HorzEdge;
            break;
        case kEdgeVertical:
            family = KernelFamily::VertEdge;
            break;
        default:
            return false;
    }
    const KernelEntry* kernel = BuiltinKernel(family, size);
    return kernel && DibConvolve(image, *kernel, passes, strength);
}
