// PixworkColour.cpp - the processing component's colour filters: contrast-preserving decolorisation
// and local colour correction.
#include <opencv2/imgproc.hpp>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "platform/pixwork/PixworkMat.h"

using namespace pixwork_mat;

namespace {

constexpr int kTrueColourBits = 24;
constexpr double kLlcTop = 100.0;         // the parameter runs 1 (strongest) to 100 (weakest)
constexpr double kLlcMaskFraction = 8.0;  // the mask's blur is this fraction of the shorter side
constexpr double kLlcMid = 128.0;
// Decolorisation: the grey is a mix of red, green and blue in tenths; the mix kept is the one whose
// grey differences between pixel pairs best match their colour differences.
constexpr int kMixSteps = 10;
constexpr int kPairSide = 64;       // pairs are taken on a copy this many pixels on its longer side
constexpr int kRandomPairs = 4096;  // pairs beside the neighbours, of a fixed seed
constexpr uint64_t kPairSeed = 46;
constexpr double kMatchSigma = 0.05;  // spread of the grey difference around the colour difference
constexpr double kLabScale = 100.0;   // colour differences in CIE Lab, scaled to the grey's 0..1

// The mix weights (blue, green, red) whose grey keeps the colour contrasts of the picture best.
cv::Vec3d BestMix(const cv::Mat& source) {
    const double scale = std::min(1.0, double(kPairSide) / std::max(source.cols, source.rows));
    cv::Mat small;
    cv::resize(source, small,
               cv::Size(std::max(1, int(source.cols * scale)), std::max(1, int(source.rows * scale))), 0, 0,
               cv::INTER_AREA);
    cv::Mat unit, lab;
    small.convertTo(unit, CV_32FC3, 1.0 / kEightBitTop);
    cv::cvtColor(unit, lab, cv::COLOR_BGR2Lab);
    std::vector<std::pair<cv::Point, cv::Point>> pairs;
    for (int y = 0; y < small.rows; ++y)
        for (int x = 0; x < small.cols; ++x) {
            if (x + 1 < small.cols) pairs.push_back({{x, y}, {x + 1, y}});
            if (y + 1 < small.rows) pairs.push_back({{x, y}, {x, y + 1}});
        }
    cv::RNG rng(kPairSeed);
    for (int i = 0; i < kRandomPairs; ++i)
        pairs.push_back({{rng.uniform(0, small.cols), rng.uniform(0, small.rows)},
                         {rng.uniform(0, small.cols), rng.uniform(0, small.rows)}});
    std::vector<double> contrast;
    for (const auto& [a, b] : pairs)
        contrast.push_back(cv::norm(cv::Vec3f(lab.at<cv::Vec3f>(a)) - cv::Vec3f(lab.at<cv::Vec3f>(b))) /
                           kLabScale);
    cv::Vec3d best;
    double bestEnergy = std::numeric_limits<double>::infinity();
    for (int r = 0; r <= kMixSteps; ++r)
        for (int g = 0; g + r <= kMixSteps; ++g) {
            const cv::Vec3d mix(double(kMixSteps - r - g) / kMixSteps, double(g) / kMixSteps,
                                double(r) / kMixSteps);
            double energy = 0;
            for (size_t i = 0; i < pairs.size(); ++i) {
                const cv::Vec3f d = unit.at<cv::Vec3f>(pairs[i].first) - unit.at<cv::Vec3f>(pairs[i].second);
                const double grey = mix[0] * d[0] + mix[1] * d[1] + mix[2] * d[2];
                const double near =
                    std::exp(-(grey - contrast[i]) * (grey - contrast[i]) / (2 * kMatchSigma * kMatchSigma));
                const double far =
                    std::exp(-(grey + contrast[i]) * (grey + contrast[i]) / (2 * kMatchSigma * kMatchSigma));
                energy -= std::log(near + far + DBL_MIN);
            }
            if (energy < bestEnergy) {
                bestEnergy = energy;
                best = mix;
            }
        }
    return best;
}

}  // namespace

uint8_t* pwx_decolor(const uint8_t* image, int32_t* status) {
    auto fail = [status](int32_t code) -> uint8_t* {
        if (status) *status = code;
        return nullptr;
    };
    if (!image) return fail(kBadFormat);
    const BitmapInfoHeader& h = *DibHeader(image);
    if (h.biCompression != kBiRgb || h.biBitCount != kTrueColourBits || h.biWidth <= 0 || h.biHeight <= 0)
        return fail(kBadFormat);
    const size_t size = DibBlockSize(h);
    DibBuffer out(static_cast<uint8_t*>(std::malloc(size)));
    if (!out) return fail(kPwxOutOfMemory);
    std::memcpy(out.get(), image, size);
    try {
        const cv::Mat source(h.biHeight, h.biWidth, CV_8UC3, const_cast<uint8_t*>(DibPixels(image)),
                             DibStride(h));
        const cv::Vec3d mix = BestMix(source);
        cv::Mat grey;
        cv::transform(source, grey, cv::Matx13d(mix[0], mix[1], mix[2]));
        cv::Mat rows(h.biHeight, h.biWidth, CV_8UC3, DibPixels(out.get()), DibStride(h));
        cv::cvtColor(grey, rows, cv::COLOR_GRAY2BGR);
    } catch (const std::bad_alloc&) {
        return fail(kPwxOutOfMemory);
    } catch (const cv::Exception& e) {
        return fail(e.code == cv::Error::StsNoMem ? kPwxOutOfMemory : kFail);
    }
    return out.release();
}

int32_t pwx_llc(uint8_t* image, int parameter) {
    cv::Mat pixels;
    if (!PixelsOf(image, pixels) || pixels.depth() != CV_8U || parameter < 1 || parameter > kLlcTop)
        return kBadFormat;
    return OnEightBits(image, [&](const cv::Mat& in) {
        cv::Mat wide;
        in.convertTo(wide, CV_32F, 1.0 / kEightBitTop);
        cv::Mat intensity;
        if (in.channels() == 1)
            intensity = wide * kEightBitTop;
        else
            cv::transform(wide, intensity, cv::Matx13f(kEightBitTop / 3, kEightBitTop / 3, kEightBitTop / 3));
        // Dark surroundings lift a pixel (exponent below 1), bright ones lower it.
        cv::Mat mask;
        cv::GaussianBlur(intensity, mask, cv::Size(),
                         std::max(1.0, std::min(in.rows, in.cols) / kLlcMaskFraction));
        const double weight = (kLlcTop + 1 - parameter) / kLlcTop;
        cv::Mat exponent;
        cv::exp((mask - kLlcMid) * (weight * std::log(2.0) / kLlcMid), exponent);
        std::vector<cv::Mat> planes;
        cv::split(wide, planes);
        for (cv::Mat& plane : planes) {
            cv::Mat logPlane;
            cv::log(cv::max(plane, FLT_MIN), logPlane);
            cv::exp(logPlane.mul(exponent), plane);
        }
        cv::Mat merged, out;
        cv::merge(planes, merged);
        merged.convertTo(out, in.type(), kEightBitTop);
        return out;
    });
}
