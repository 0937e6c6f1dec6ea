// FocusSeries.h - focus series made from one sharp picture, and how sharp a fused picture is per band.
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/picfile/DibLayout.h"

namespace focus_series {

constexpr double kBlurSigma = 3.0;
constexpr int kBands = 5;
constexpr int kEdgeMargin = 12;  // rows left out on either side of a band edge when comparing levels

// A deterministic colour texture with detail at several scales, kept between 40 and 190.
inline cv::Mat TexturedPicture(int width, int height) {
    cv::Mat noise(height, width, CV_8UC3);
    cv::RNG rng(20261214);
    rng.fill(noise, cv::RNG::UNIFORM, 0, 256);
    cv::Mat fine, coarse, picture;
    cv::GaussianBlur(noise, fine, cv::Size(), 1.0);
    cv::GaussianBlur(noise, coarse, cv::Size(), 6.0);
    cv::addWeighted(fine, 1.6, coarse, 2.0, -1.8 * 128, picture);
    cv::normalize(picture, picture, 40, 190, cv::NORM_MINMAX);
    return picture;
}

// A slice as a 24-bit bottom-up picture block, as a camera's snapshot arrives.
inline DibBuffer DibOf(const cv::Mat& picture) {
    DibBuffer dib = AllocateDib(picture.cols, picture.rows, 24);
    const BitmapInfoHeader& h = *DibHeader(dib.get());
    cv::Mat rows(picture.rows, picture.cols, CV_8UC3, DibPixels(dib.get()), DibStride(h));
    cv::flip(picture, rows, 0);
    return dib;
}

inline int BandTop(int band, int height) {
    return band * height / kBands;
}

// Slice b: the picture sharp in band b (rows), blurred everywhere else.
inline std::vector<cv::Mat> Slices(const cv::Mat& sharp) {
    cv::Mat blurred;
    cv::GaussianBlur(sharp, blurred, cv::Size(), kBlurSigma);
    std::vector<cv::Mat> slices;
    for (int b = 0; b < kBands; ++b) {
        cv::Mat slice = blurred.clone();
        const cv::Range rows(BandTop(b, sharp.rows), BandTop(b + 1, sharp.rows));
        sharp.rowRange(rows).copyTo(slice.rowRange(rows));
        slices.push_back(slice);
    }
    return slices;
}

inline double LaplacianVariance(const cv::Mat& picture) {
    cv::Mat grey, laplacian;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    cv::Laplacian(grey, laplacian, CV_64F);
    cv::Scalar mean, deviation;
    cv::meanStdDev(laplacian, mean, deviation);
    return deviation[0] * deviation[0];
}

// The lowest ratio over the bands of the fused picture's variance of Laplacian to the sharp one's.
inline double WorstBandSharpness(const cv::Mat& fused, const cv::Mat& sharp) {
    double worst = 1e9;
    for (int b = 0; b < kBands; ++b) {
        const cv::Range rows(BandTop(b, sharp.rows), BandTop(b + 1, sharp.rows));
        worst = std::min(worst,
                         LaplacianVariance(fused.rowRange(rows)) / LaplacianVariance(sharp.rowRange(rows)));
    }
    return worst;
}

// Mean absolute difference over all channels, band edges and the picture's outer rows left out.
inline double MeanDifferenceAwayFromEdges(const cv::Mat& a, const cv::Mat& b) {
    double sum = 0;
    int64_t samples = 0;
    for (int band = 0; band < kBands; ++band) {
        const int top = BandTop(band, a.rows) + kEdgeMargin, bottom = BandTop(band + 1, a.rows) - kEdgeMargin;
        const cv::Rect inside(kEdgeMargin, top, a.cols - 2 * kEdgeMargin, bottom - top);
        cv::Mat difference;
        cv::absdiff(a(inside), b(inside), difference);
        const cv::Scalar s = cv::sum(difference);
        sum += s[0] + s[1] + s[2];
        samples += int64_t(inside.area()) * 3;
    }
    return sum / double(samples);
}

// The plain reference fusion: per pixel the slice with the largest absolute Laplacian.
inline cv::Mat LaplacianMaxFusion(const std::vector<cv::Mat>& slices) {
    cv::Mat best = slices[0].clone(), bestEnergy;
    for (size_t i = 0; i < slices.size(); ++i) {
        cv::Mat grey, laplacian;
        cv::cvtColor(slices[i], grey, cv::COLOR_BGR2GRAY);
        cv::Laplacian(grey, laplacian, CV_32F, 3);
        laplacian = cv::abs(laplacian);
        cv::GaussianBlur(laplacian, laplacian, cv::Size(), 2.0);
        if (i == 0) {
            bestEnergy = laplacian;
            continue;
        }
        const cv::Mat better = laplacian > bestEnergy;
        slices[i].copyTo(best, better);
        laplacian.copyTo(bestEnergy, better);
    }
    return best;
}

}  // namespace focus_series
