// PixworkRestore.cpp - the processing component's own restoring filters: the adaptive Wiener filter,
// deinterlacing and adaptive multi-scale retinex.
#include <opencv2/imgproc.hpp>

#include <array>
#include <cfloat>
#include <cmath>

#include "platform/pixwork/PixworkMat.h"

using namespace pixwork_mat;

namespace {

constexpr int kWienerWindow = 5;
constexpr float kLogOffset = 1.0f;  // keeps the logarithm of black finite
// Retinex surround scales as fractions of the shorter side: small, middle and large surround.
constexpr std::array<double, 3> kRetinexScales = {0.01, 0.05, 0.2};
constexpr double kMinSurroundSigma = 1.0;
constexpr double kSurroundReduceSigma = 4.0;  // wide surrounds are blurred on a reduced copy
constexpr double kRetinexSpread = 3.0;        // standard deviations kept on each side of the mean

// A Gaussian surround of `sigma` pixels; wide ones are taken on a reduced copy and enlarged.
cv::Mat Surround(const cv::Mat& intensity, double sigma) {
    const double factor = std::max(1.0, sigma / kSurroundReduceSigma);
    if (factor == 1.0) {
        cv::Mat out;
        cv::GaussianBlur(intensity, out, cv::Size(), sigma);
        return out;
    }
    cv::Mat small;
    cv::resize(intensity, small,
               cv::Size(std::max(1, int(intensity.cols / factor)), std::max(1, int(intensity.rows / factor))),
               0, 0, cv::INTER_AREA);
    cv::GaussianBlur(small, small, cv::Size(), sigma / factor);
    cv::Mat out;
    cv::resize(small, out, intensity.size(), 0, 0, cv::INTER_LINEAR);
    return out;
}

cv::Mat Intensity(const cv::Mat& wide) {
    if (wide.channels() == 1) return wide.clone();
    cv::Mat sum;
    cv::transform(wide, sum, cv::Matx13f(1.0f / 3, 1.0f / 3, 1.0f / 3));
    return sum;
}

}  // namespace

int32_t pwx_awf(uint8_t* image) {
    return OnSamples(image, [](const cv::Mat& in, double) {
        cv::Mat x;
        in.convertTo(x, CV_32F);
        const cv::Size window(kWienerWindow, kWienerWindow);
        cv::Mat mean, meanOfSquares;
        cv::blur(x, mean, window, cv::Point(-1, -1), cv::BORDER_REFLECT);
        cv::blur(x.mul(x), meanOfSquares, window, cv::Point(-1, -1), cv::BORDER_REFLECT);
        cv::Mat variance = cv::max(meanOfSquares - mean.mul(mean), 0.0);
        // The noise is the average local variance: flat areas fall below it and are smoothed,
        // edges and texture stand far above it and are kept.
        const cv::Mat noise(x.size(), x.type(), cv::mean(variance));
        cv::Mat gain;
        cv::divide(cv::max(variance - noise, 0.0), cv::max(variance, noise) + FLT_MIN, gain);
        cv::Mat out;
        cv::Mat(mean + gain.mul(x - mean)).convertTo(out, in.type());
        return out;
    });
}

int32_t pwx_deinterlace(uint8_t* image) {
    return OnSamples(image, [](const cv::Mat& in, double) {
        cv::Mat out = in.clone();
        const int rows = in.rows;
        // Rows are stored bottom first: picture row y is stored row rows - 1 - y. The odd picture
        // rows (the second field) become the average of the picture rows above and below.
        for (int stored = 0; stored < rows; ++stored) {
            if ((rows - 1 - stored) % 2 == 0) continue;
            const bool below = stored > 0, above = stored + 1 < rows;
            if (below && above)
                cv::addWeighted(in.row(stored - 1), 0.5, in.row(stored + 1), 0.5, 0.0, out.row(stored));
            else if (below || above)
                in.row(below ? stored - 1 : stored + 1).copyTo(out.row(stored));
        }
        return out;
    });
}

int32_t pwx_amsr(uint8_t* image) {
    return OnSamples(image, [](const cv::Mat& in, double top) {
        cv::Mat wide;
        in.convertTo(wide, CV_32F);
        const cv::Mat intensity = Intensity(wide) + kLogOffset;
        cv::Mat logIntensity;
        cv::log(intensity, logIntensity);
        const double shorter = std::min(in.rows, in.cols);
        cv::Mat retinex = cv::Mat::zeros(intensity.size(), CV_32F);
        for (double scale : kRetinexScales) {
            cv::Mat logSurround;
            cv::log(Surround(intensity, std::max(kMinSurroundSigma, scale * shorter)), logSurround);
            retinex += (logIntensity - logSurround) / double(kRetinexScales.size());
        }
        // The output range adapts to the image: mean +- a few standard deviations spans 0..top.
        cv::Scalar mean, deviation;
        cv::meanStdDev(retinex, mean, deviation);
        const double low = mean[0] - kRetinexSpread * deviation[0];
        const double span = std::max(2 * kRetinexSpread * deviation[0], double(FLT_EPSILON));
        cv::Mat lightness = cv::min(cv::max((retinex - low) * (top / span), 0.0), top);
        cv::Mat out;
        if (in.channels() == 1) {
            lightness.convertTo(out, in.type());
            return out;
        }
        // Colour: every channel scaled by the same factor, so the hues stay.
        cv::Mat ratio = lightness / (intensity - kLogOffset + FLT_EPSILON);
        cv::Mat ratio3;
        cv::merge(std::vector<cv::Mat>{ratio, ratio, ratio}, ratio3);
        cv::Mat scaled = cv::min(wide.mul(ratio3), top);
        scaled.convertTo(out, in.type());
        return out;
    });
}
