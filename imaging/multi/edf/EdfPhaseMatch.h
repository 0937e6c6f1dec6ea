// EdfPhaseMatch.h - registration of focus-stack images to the first one by phase correlation of their
// luminance, the first image's windowed spectrum and the transform plans made once for the whole stack.
#pragma once

#include <fftw3.h>

#include <cstddef>
#include <cstdint>

// Finds the shift of an image against the reference as the phase correlation of the processing component
// finds it (the luminance of 24-bit rows, a square-root Hann window, the peak's centroid over 5 x 5 cells)
// and moves the image back by it.
class EdfPhaseMatch {
  public:
    EdfPhaseMatch() = default;
    ~EdfPhaseMatch();
    EdfPhaseMatch(const EdfPhaseMatch&) = delete;
    EdfPhaseMatch& operator=(const EdfPhaseMatch&) = delete;

    // Takes the reference (24-bit rows padded to four bytes); false when memory ran out.
    bool Setup(const uint8_t* reference, int width, int height, size_t rowLength);
    // Registers `moving` (same layout) to the reference in place: 0, or negative when no shift was found (as
    // for images narrower or lower than two pixels).
    int Align(uint8_t* moving);

  private:
    // The windowed luminance of `pixels` into plane_, then its spectrum into `spectrum`.
    void Transform(const uint8_t* pixels, fftwf_complex* spectrum);
    size_t SpectrumCells() const { return size_t(height_) * size_t(width_ / 2 + 1); }

    int width_ = 0;
    int height_ = 0;
    size_t rowLength_ = 0;
    float* window_ = nullptr;
    float* plane_ = nullptr;
    fftwf_complex* reference_ = nullptr;
    fftwf_complex* spectrum_ = nullptr;
    fftwf_plan forward_ = nullptr;
    fftwf_plan backward_ = nullptr;
};
