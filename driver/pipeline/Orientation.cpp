// Orientation.cpp - the flips and rotations of output frames for 8- and 16-bit samples.
#include "driver/pipeline/Orientation.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "driver/pipeline/FrameLayout.h"

namespace zv {
namespace {

template <typename T>
void SwapPixels(T* a, T* b, int comp) {
    for (int k = 0; k < comp; ++k)
        std::swap(a[k], b[k]);
}

// Pixel j trades places with pixel width - 1 - j, so the loop stops at width / 2 or it would swap
// each pair back. A width of 5 swaps 0 with 4 and 1 with 3 and leaves 2 where it is; a width of 0
// or 1 changes nothing.
template <typename T>
void MirrorRow(T* row, int width, int comp) {
    for (int j = 0; j < width / 2; ++j)
        SwapPixels(row + j * comp, row + (width - 1 - j) * comp, comp);
}

template <typename T>
void FlipRowsT(int width, int height, T* frame, int comp) {
    // The pitch counts samples, not bytes, so pointer steps use it as it is and each memcpy
    // multiplies it by sizeof(T).
    const size_t pitch = RowPitch<T>(width, comp);
    std::vector<T> temp(pitch);
    // With an odd height the middle row is its own partner and is left out: height 5 swaps rows 0
    // and 4, then 1 and 3.
    for (int i = 0; i < height / 2; ++i) {
        T* a = frame + i * pitch;
        T* b = frame + (height - 1 - i) * pitch;
        std::memcpy(temp.data(), a, pitch * sizeof(T));
        std::memcpy(a, b, pitch * sizeof(T));
        std::memcpy(b, temp.data(), pitch * sizeof(T));
    }
}

template <typename T>
void FlipT(uint8_t flags, int width, int height, T* frame, int comp, bool fastMirror) {
    const bool both = (flags & 3) == 3;
    // Only the two flags together are refused here; a 2-sample frame with a single flag set still
    // goes through the code below.
    if (fastMirror && both && comp != 1 && comp != 3 && comp != 4) return;
    if (flags & kFlipHorizontal) {
        const size_t pitch = RowPitch<T>(width, comp);
        for (int r = 0; r < height; ++r)
            MirrorRow(frame + r * pitch, width, comp);
    }
    // Mirroring and row reversal do not depend on each other's order, and with both flags set the
    // result equals Rotate180T.
    if (flags & kFlipVertical) FlipRowsT(width, height, frame, comp);
}

// A half turn sends pixel (i, j) to (height - 1 - i, width - 1 - j). Swapping the top half with
// the bottom half does this in one pass, with no scratch buffer.
template <typename T>
void Rotate180T(T* frame, int width, int height, int comp) {
    const size_t pitch = RowPitch<T>(width, comp);
    for (int i = 0; i < height / 2; ++i) {
        T* a = frame + i * pitch;
        T* b = frame + (height - 1 - i) * pitch;
        for (int j = 0; j < width; ++j)
            SwapPixels(a + j * comp, b + (width - 1 - j) * comp, comp);
    }
    // The middle row of an odd height maps onto itself reversed. Running it through the loop above
    // would swap every pair twice and undo the turn, so it gets a plain mirror.
    if (height % 2) MirrorRow(frame + (height / 2) * pitch, width, comp);
}

// Output row r, column c (height pixels wide, width rows high) from input (source row, source column).
template <typename T, typename Source>
void RotateQuarter(T* frame, T* scratch, int width, int height, int comp, Source source) {
    // The two layouts have different pitches, since a row holds width pixels before the turn and
    // height pixels after it.
    const size_t inPitch = RowPitch<T>(width, comp);
    const size_t outPitch = RowPitch<T>(height, comp);
    // The whole frame is copied out first because the output rows overwrite input pixels that
    // later rows still need. Scratch must therefore not overlap the frame.
    std::memcpy(scratch, frame, inPitch * height * sizeof(T));
    for (int r = 0; r < width; ++r) {
        T* out = frame + r * outPitch;
        for (int c = 0; c < height; ++c) {
            // The source function answers (row, column) in the input. For a 3 x 2 frame turned by
            // Rotate90T, output (0, 0) comes from input (1, 0) and output (2, 1) from input (0,
            // 2).
            const auto [sr, sc] = source(r, c);
            std::memcpy(out + c * comp, scratch + sr * inPitch + sc * comp, comp * sizeof(T));
        }
    }
}

// Output frames run top-down (row 0 is shown at the top), so a quarter turn clockwise as shown puts the
// left column on the top row: output row r, column c comes from input row height - 1 - c, column r.
template <typename T>
void Rotate90T(T* frame, T* scratch, int width, int height, int comp) {
    RotateQuarter(frame, scratch, width, height, comp, [height](int r, int c) {
        return std::pair{height - 1 - c, r};
    });
}

// A quarter turn counter-clockwise as shown: output row r, column c from input row c, column width - 1 - r.
template <typename T>
void Rotate270T(T* frame, T* scratch, int width, int height, int comp) {
    RotateQuarter(frame, scratch, width, height, comp, [width](int r, int c) {
        return std::pair{c, width - 1 - r};
    });
}

// Any sampleBytes other than 1 takes the 16-bit pitch. The product is formed in size_t because the
// pitch already is.
size_t FrameBytes(int width, int height, int comp, size_t sampleBytes) {
    const size_t pitch = sampleBytes == 1 ? RowPitch8(width, comp) : RowPitch16(width, comp);
    return pitch * height * sampleBytes;
}

}  // namespace

void Flip8(uint8_t flags, int width, int height, uint8_t* frame, int comp, bool fastMirror) {
    FlipT(flags, width, height, frame, comp, fastMirror);
}

void Flip16(uint8_t flags, int width, int height, uint16_t* frame, int comp, bool fastMirror) {
    FlipT(flags, width, height, frame, comp, fastMirror);
}

void FlipRows8(int width, int height, uint8_t* frame, int comp) {
    FlipRowsT(width, height, frame, comp);
}

void FlipRows16(int width, int height, uint16_t* frame, int comp) {
    FlipRowsT(width, height, frame, comp);
}

// Both orientations are measured because padding is added per row: a 3 x 2 frame pads two rows,
// its turned form three, so their byte counts can differ.
size_t RotateScratchBytes(int maxWidth, int maxHeight, int width, int height, int comp, size_t sampleBytes) {
    return std::max({FrameBytes(maxWidth, maxHeight, comp, sampleBytes),
                     FrameBytes(maxHeight, maxWidth, comp, sampleBytes),
                     FrameBytes(width, height, comp, sampleBytes),
                     FrameBytes(height, width, comp, sampleBytes)});
}

void Rotate90_8(uint8_t* frame, uint8_t* scratch, int width, int height, int comp) {
    Rotate90T(frame, scratch, width, height, comp);
}

void Rotate90_16(uint16_t* frame, uint16_t* scratch, int width, int height, int comp) {
    Rotate90T(frame, scratch, width, height, comp);
}

void Rotate270_8(uint8_t* frame, uint8_t* scratch, int width, int height, int comp) {
    Rotate270T(frame, scratch, width, height, comp);
}

void Rotate270_16(uint16_t* frame, uint16_t* scratch, int width, int height, int comp) {
    Rotate270T(frame, scratch, width, height, comp);
}

void Rotate180_8(uint8_t* frame, int width, int height, int comp) {
    Rotate180T(frame, width, height, comp);
}

void Rotate180_16(uint16_t* frame, int width, int height, int comp) {
    Rotate180T(frame, width, height, comp);
}

}  // namespace zv
