// PixworkFilters.cpp - the processing component's filters on OpenCV: denoising, bilateral filtering,
// local histogram equalisation, sharpening, edge-preserving smoothing and detail enhancement.
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include "platform/pixwork/PixworkMat.h"

namespace {

// Each filter hands a lambda to OnEightBits or OnSamples and returns that helper's result; the
// lambda takes the input matrix and builds a new one. Filters under OnSamples also receive top,
// scale grey-level settings by top / kEightBitTop, compute in 32-bit float and convert back to the
// input type, which rounds and saturates. The integer settings are turned into OpenCV's fractional
// units by the constants below.
constexpr int kBilateralMaxDiameter = 15;  // larger spatial sigmas widen the weights, not the window
constexpr double kValueDomainStep = 10.0;  // value domain 1..10 in steps of ten grey levels
constexpr double kClaheStrengthScale = 10.0;
constexpr int kClaheTiles = 8;
constexpr double kUnsharpAmountScale = 10.0;
constexpr double kRangeSigmaScale = 100.0;

}  // namespace

using namespace pixwork_mat;

int32_t pwx_nlm(uint8_t* image, float strength, float colourStrength, int templateWindow, int searchWindow) {
    return OnEightBits(image, [&](const cv::Mat& in) {
        cv::Mat out;
        // Grey input leaves colourStrength unused; the coloured variant filters lightness with
        // strength and colour with colourStrength.
        if (in.channels() == 1)
            cv::fastNlMeansDenoising(in, out, strength, templateWindow, searchWindow);
        else
            cv::fastNlMeansDenoisingColored(in, out, strength, colourStrength, templateWindow, searchWindow);
        return out;
    });
}

int32_t pwx_bilateral(uint8_t* image, int valueDomain, int spaceDomain) {
    return OnSamples(image, [&](const cv::Mat& in, double top) {
        cv::Mat wide;
        in.convertTo(wide, CV_32F);
        cv::Mat smooth;
        // The filter accepts 8-bit or float data, hence the float copy. Where top equals
        // kEightBitTop, a valueDomain of 3 gives a range sigma of 30; a larger top raises it in
        // proportion.
        cv::bilateralFilter(wide, smooth, kBilateralMaxDiameter,
                            valueDomain * kValueDomainStep * top / kEightBitTop, spaceDomain);
        cv::Mat out;
        smooth.convertTo(out, in.type());
        return out;
    });
}

int32_t pwx_clahe(uint8_t* image, int strength) {
    return OnEightBits(image, [&](const cv::Mat& in) {
        // A strength of 25 becomes a clip limit of 2.5.
        auto clahe = cv::createCLAHE(strength / kClaheStrengthScale, cv::Size(kClaheTiles, kClaheTiles));
        cv::Mat out;
        if (in.channels() == 1) {
            clahe->apply(in, out);
            return out;
        }
        // Colour: the lightness alone, so the hues stay.
        cv::Mat lab;
        cv::cvtColor(in, lab, cv::COLOR_BGR2Lab);
        std::vector<cv::Mat> planes;
        cv::split(lab, planes);
        clahe->apply(planes[0], planes[0]);
        cv::merge(planes, lab);
        cv::cvtColor(lab, out, cv::COLOR_Lab2BGR);
        return out;
    });
}

int32_t pwx_unsharp_mask(uint8_t* image, int radius, int threshold, int amount) {
    return OnSamples(image, [&](const cv::Mat& in, double top) {
        cv::Mat source;
        in.convertTo(source, CV_32F);
        cv::Mat blurred;
        // The empty size lets OpenCV derive the kernel from the sigma, so radius must be above
        // zero.
        cv::GaussianBlur(source, blurred, cv::Size(), radius);
        const cv::Mat detail = source - blurred;
        // Only differences above the threshold (in 8-bit levels) sharpen.
        cv::Mat strong = cv::abs(detail) > threshold * top / kEightBitTop;
        // An amount of 15 weighs the detail by 1.5: a sample of 100 over a blurred 90 becomes 115.
        cv::Mat sharpened = source + detail * (amount / kUnsharpAmountScale);
        // The mask has one entry per channel, so channels are sharpened independently; a
        // difference equal to the threshold leaves the sample as it was.
        sharpened.copyTo(source, strong);
        cv::Mat out;
        source.convertTo(out, in.type());
        return out;
    });
}

int32_t pwx_laplaciansharp(uint8_t* image) {
    return OnSamples(image, [](const cv::Mat& in, double) {
        cv::Mat source;
        in.convertTo(source, CV_32F);
        cv::Mat edges;
        cv::Laplacian(source, edges, CV_32F);
        cv::Mat out;
        // The Laplacian is negative at a bright spot, so subtracting it sharpens: 100 among four
        // neighbours of 90 gives -40, hence 140. Float keeps the negative values until the final
        // conversion.
        cv::Mat(source - edges).convertTo(out, in.type());
        return out;
    });
}

int32_t pwx_edgepreservingsmooth(uint8_t* image, int kind, int spatialSigma, int rangeSigma) {
    return OnEightBits(image, [&](const cv::Mat& in) {
        if (in.channels() != 3)
            throw cv::Exception(cv::Error::StsUnsupportedFormat, "colour only", "", "", 0);
        cv::Mat out;
        // A rangeSigma of 40 is passed as 0.4.
        cv::edgePreservingFilter(in, out, kind, float(spatialSigma), float(rangeSigma / kRangeSigmaScale));
        return out;
    });
}

int32_t pwx_detailenhance(uint8_t* image, int spatialSigma, int rangeSigma) {
    return OnEightBits(image, [&](const cv::Mat& in) {
        if (in.channels() != 3)
            throw cv::Exception(cv::Error::StsUnsupportedFormat, "colour only", "", "", 0);
        cv::Mat out;
        cv::detailEnhance(in, out, float(spatialSigma), float(rangeSigma / kRangeSigmaScale));
        return out;
    });
}
