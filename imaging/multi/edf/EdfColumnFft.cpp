// EdfColumnFft.cpp - the stage list and twiddles of the column transforms, and the choice of FFTW's split
// transforms for lengths with a larger prime factor.
#include "imaging/multi/edf/EdfColumnFft.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "imaging/multi/edf/EdfFft.h"

namespace {

// Radices of the stages, tried in this order; a length left with another factor goes to FFTW.
constexpr int kRadices[] = {8, 4, 2, 3, 5};

}  // namespace

EdfColumnFft::~EdfColumnFft() {
    for (fftwf_plan plan : {forward_, backward_})
        if (plan) fftwf_destroy_plan(plan);
}

bool EdfColumnFft::Setup(int length, float* sample) {
    length_ = length;
    stage_ = EdfFftRowsForProcessor().columnStage;
    int left = length;
    std::vector<int> radices;
    for (int radix : kRadices)
        while (left % radix == 0) {
            radices.push_back(radix);
            left /= radix;
        }
    if (left == 1) {
        // Stage i transforms n / s points, s the product of the radices before it, as r sub-transforms of
        // m points each; its output j at position p is turned by w^(p j), w = e^(-2 pi i s / n).
        int s = 1;
        for (int radix : radices) {
            const int points = length / s, m = points / radix;
            stages_.push_back({radix, m, s, twiddles_.size()});
            for (int p = 0; p < m; ++p)
                for (int j = 1; j < radix; ++j) {
                    const double angle = -2 * std::numbers::pi * double(p) * double(j) / double(points);
                    twiddles_.push_back(float(std::cos(angle)));
                    twiddles_.push_back(float(std::sin(angle)));
                }
            s *= radix;
        }
        return true;
    }
    // The lanes are FFTW's vector of transforms; exchanging real and imaginary parts gives the backward one.
    const fftw_iodim rows{length, kEdfBlockRow, kEdfBlockRow};
    const fftw_iodim lanes{kEdfFftLanes, 1, 1};
    float* re = sample;
    float* im = sample + kEdfFftLanes;
    PlanOnThreads(1, [&] {
        forward_ = fftwf_plan_guru_split_dft(1, &rows, 1, &lanes, re, im, re, im, FFTW_ESTIMATE);
        backward_ = fftwf_plan_guru_split_dft(1, &rows, 1, &lanes, im, re, im, re, FFTW_ESTIMATE);
    });
    return forward_ && backward_;
}

void EdfColumnFft::Run(float* block, float* scratch, bool inverse) const {
    if (forward_) {
        float* re = block;
        float* im = block + kEdfFftLanes;
        if (inverse)
            fftwf_execute_split_dft(backward_, im, re, im, re);
        else
            fftwf_execute_split_dft(forward_, re, im, re, im);
        return;
    }
    float* from = block;
    float* to = scratch;
    for (const Stage& st : stages_) {
        stage_(st.radix, inverse, from, to, st.m, st.s, twiddles_.data() + st.twiddles);
        std::swap(from, to);
    }
    if (from != block) std::memcpy(block, from, size_t(length_) * kEdfBlockRow * sizeof(float));
}
