// EdfColumnFft.h - one-dimensional transforms down the columns of a block of kEdfFftLanes columns, all
// lanes at once: self-sorting radix 2, 3, 4, 5 and 8 stages for lengths made of those factors, FFTW's split
// transforms of the same block for other lengths.
#pragma once

#include <fftw3.h>

#include <cstddef>
#include <vector>

#include "imaging/multi/edf/EdfFftRows.h"

class EdfColumnFft {
  public:
    EdfColumnFft() = default;
    ~EdfColumnFft();
    EdfColumnFft(const EdfColumnFft&) = delete;
    EdfColumnFft& operator=(const EdfColumnFft&) = delete;

    // Transforms of `length` rows; `sample` is a block of them (FFTW's plans are made on it, and every block
    // they run on must be aligned as it is). False when a plan is missing.
    bool Setup(int length, float* sample);
    // The forward (or, unscaled, the backward) transform of every lane of `block` in place; `scratch` holds
    // a block of the same length.
    void Run(float* block, float* scratch, bool inverse) const;

  private:
    struct Stage {
        int radix, m, s;
        size_t twiddles;  // first of the stage's (re, im) pairs
    };

    int length_ = 0;
    std::vector<Stage> stages_;
    std::vector<float> twiddles_;
    decltype(&edf_base::ColumnStage) stage_ = nullptr;
    fftwf_plan forward_ = nullptr;
    fftwf_plan backward_ = nullptr;
};
