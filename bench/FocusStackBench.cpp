// FocusStackBench.cpp - focus stacking next to a plain OpenCV Laplacian-max fusion: a stack of 20 frames of
// 2048 x 1536 (24-bit), each sharp in its own band and blurred elsewhere, fused by methods 0 and 1 (inline
// and on 4 workers), method 2 and method 0 with shift-and-scale alignment, each pair in alternating rounds
// with OpenCV on as many threads as ours uses. Prints the times, the ratio and the thread counts.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "bench/PairRounds.h"
#include "imaging/multi/EdfEngine.h"
#include "imaging/multi/edf/EdfJobRunner.h"
#include "imaging/multi/edf/EdfPyramidFusion.h"
#include "imaging/ops/ImageBands.h"

namespace {

constexpr int kWidth = 2048;
constexpr int kHeight = 1536;
constexpr int kFrames = 20;
constexpr double kBlurSigma = 3.0;
constexpr int32_t kFullStrength = 100;  // brightness, foreground and background weights
constexpr int32_t kMaxAngle = 10;
constexpr int kManyWorkers = 4;
constexpr int32_t kShiftScale = 1 << kEdfAlignShift;

// A colour texture with detail at several scales.
cv::Mat Texture() {
    cv::Mat noise(kHeight, kWidth, CV_8UC3);
    cv::RNG rng(48);
    rng.fill(noise, cv::RNG::UNIFORM, 0, 256);
    cv::Mat fine, coarse, picture;
    cv::GaussianBlur(noise, fine, cv::Size(), 1.0);
    cv::GaussianBlur(noise, coarse, cv::Size(), 6.0);
    cv::addWeighted(fine, 1.6, coarse, 2.0, -1.8 * 128, picture);
    cv::normalize(picture, picture, 40, 190, cv::NORM_MINMAX);
    return picture;
}

// Frame b: the texture sharp in band b of kFrames (rows), blurred everywhere else.
std::vector<cv::Mat> FocusStack() {
    const cv::Mat sharp = Texture();
    cv::Mat blurred;
    cv::GaussianBlur(sharp, blurred, cv::Size(), kBlurSigma);
    std::vector<cv::Mat> frames;
    for (int b = 0; b < kFrames; ++b) {
        cv::Mat frame = blurred.clone();
        const cv::Range rows(b * kHeight / kFrames, (b + 1) * kHeight / kFrames);
        sharp.rowRange(rows).copyTo(frame.rowRange(rows));
        frames.push_back(frame);
    }
    return frames;
}

// Per pixel the frame with the largest absolute Laplacian of its grey level.
cv::Mat LaplacianMaxFusion(const std::vector<cv::Mat>& frames) {
    cv::Mat fused = frames[0].clone();
    cv::Mat best(frames[0].size(), CV_16S, cv::Scalar(-1));
    cv::Mat grey, laplacian, magnitude, sharper;
    for (const cv::Mat& frame : frames) {
        cv::cvtColor(frame, grey, cv::COLOR_BGR2GRAY);
        cv::Laplacian(grey, laplacian, CV_16S);
        magnitude = cv::abs(laplacian);
        cv::compare(magnitude, best, sharper, cv::CMP_GT);
        frame.copyTo(fused, sharper);
        magnitude.copyTo(best, sharper);
    }
    return fused;
}

void* Quiet(intptr_t, uint32_t, uint32_t, uint64_t, int32_t) {
    return nullptr;
}

EdfParams Params() {
    return EdfParams{{kFullStrength, kFullStrength, kFullStrength, 0, 0, kMaxAngle}};
}

}  // namespace

int main() {
    // As at the program's start-up: FFTW's thread support, which method 2's transforms use.
    InitEdfEngine();
    const std::vector<cv::Mat> frames = FocusStack();
    std::vector<const uint8_t*> pixels;
    for (const cv::Mat& frame : frames)
        pixels.push_back(frame.data);
    // Narrows the process to BENCH_THREADS processors when set, which method 2's bands follow.
    BenchThreads();
    const auto reference = [&] { LaplacianMaxFusion(frames); };
    cv::Mat result(kHeight, kWidth, CV_8UC3);
    const std::atomic<int32_t> run{1};

    struct PyramidRun {
        const char* what;
        int32_t jobWord;
        int workers;
        const char* goal;
    };
    for (const PyramidRun& r : {PyramidRun{"method 0", kEdfMethodMaxFocus, 0, "<= 2"},
                                PyramidRun{"method 0", kEdfMethodMaxFocus, kManyWorkers, "<= 2"},
                                PyramidRun{"method 1", kEdfMethodWeighted, 0, nullptr},
                                PyramidRun{"method 1", kEdfMethodWeighted, kManyWorkers, nullptr},
                                PyramidRun{"method 0, shift-and-scale alignment",
                                           kEdfMethodMaxFocus | kShiftScale, kManyWorkers, "<= 3"}}) {
        const int used = std::max(r.workers, 1);
        cv::setNumThreads(used);
        const PairTimes t = TimeAlternating(
            [&] {
                RunEdfPyramidImageJob(pixels, kWidth, kHeight, result.data, r.jobWord, Params(), Quiet, 0,
                                      run, r.workers);
            },
            reference);
        PrintPair(std::string(r.what) + ", workers " + std::to_string(r.workers), t, used, used, r.goal);
    }
    std::vector<const void*> images(pixels.begin(), pixels.end());
    // Method 2 shares its planes out over the image bands, which follow the processors allowed.
    const int bands = ImageBandCount();
    cv::setNumThreads(bands);
    const PairTimes fft = TimeAlternating(
        [&] {
            RunEdfImageJob(images.data(), images.size(), kWidth, kHeight, result.data, kEdfMethodFft,
                           Params(), Quiet, 0, run);
        },
        reference);
    PrintPair("method 2", fft, bands, bands, "<= 3");
    ShutdownEdfEngine();
    return 0;
}
