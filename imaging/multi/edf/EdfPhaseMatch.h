// EdfPhaseMatch.h - registration of focus-stack images to the first one by phase correlation of their
// luminance, the first image's windowed spectrum and the transforms made ready once for the whole stack.
#pragma once

#include <fftw3.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/multi/edf/EdfPlaneFft.h"

// Finds the shift of an image against the reference as the phase correlation of the processing component
// finds it (the luminance of 24-bit rows, a square-root Hann window, the peak's centroid over 5 x 5 cells)
// and moves the image back by it.
class EdfPhaseMatch {
  public:
    EdfPhaseMatch() = default;
    ~EdfPhaseMatch() = default;
    EdfPhaseMatch(const EdfPhaseMatch&) = delete;
    EdfPhaseMatch& operator=(const EdfPhaseMatch&) = delete;

    // Takes the reference (24-bit rows padded to four bytes); false when memory ran out.
    bool Setup(const uint8_t* reference, int width, int height, size_t rowLength);
    // `moving` (same layout) registered to the reference: `moving` itself when the shift found moves no
    // byte, else the image written into `registered`; nullptr when no shift was found (as for images
    // narrower or lower than two pixels).
    const uint8_t* Align(const uint8_t* moving, uint8_t* registered);

  private:
    // The windowed luminance of `pixels`, its rows transformed.
    void LoadLuminance(const uint8_t* pixels);

    int width_ = 0;
    int height_ = 0;
    size_t rowLength_ = 0;
    EdfFloats referenceStore_;
    std::vector<double> across_, down_;  // the window's factors of each column and each row
    std::vector<float> rowPeaks_;        // the largest value of each row of the correlation
    std::vector<float> peakRows_;        // the correlation's rows around its peak
    float* reference_ = nullptr;         // block by block, as the transforms keep it
    EdfPlaneFft transform_;
};
