// PixworkMerge.cpp - exposure fusion (HDR) and panorama stitching of 24-bit images with OpenCV.
#include <opencv2/photo.hpp>
#include <opencv2/stitching.hpp>

#include <algorithm>
#include <vector>

#include "platform/picfile/DibLayout.h"
#include "platform/pixwork/Pixwork.h"

namespace {

bool PwxIs24(const uint8_t* image) {
    if (!image) return false;
    const BitmapInfoHeader& h = *DibHeader(image);
    return h.biCompression == kBiRgb && h.biBitCount == 24 && h.biWidth > 0 && h.biHeight > 0;
}

// A top-down copy of a bottom-up 24-bit image.
cv::Mat PwxToMat(const uint8_t* image) {
    const BitmapInfoHeader& h = *DibHeader(image);
    const cv::Mat rows(h.biHeight, h.biWidth, CV_8UC3, const_cast<uint8_t*>(DibPixels(image)), DibStride(h));
    cv::Mat out;
    cv::flip(rows, out, 0);
    return out;
}

uint8_t* PwxFromMat(const cv::Mat& picture) {
    if (picture.empty() || picture.type() != CV_8UC3) return nullptr;
    DibBuffer out = AllocateDib(picture.cols, picture.rows, 24);
    if (!out) return nullptr;
    const BitmapInfoHeader& h = *DibHeader(out.get());
    cv::Mat rows(h.biHeight, h.biWidth, CV_8UC3, DibPixels(out.get()), DibStride(h));
    cv::flip(picture, rows, 0);
    return out.release();
}

bool PwxCancelled(const std::atomic<int32_t>* cancel) {
    return cancel && *cancel != 0;
}

}  // namespace

uint8_t* pwx_hdr(const uint8_t* const* images, int count) {
    if (!images || count < 2) return nullptr;
    std::vector<cv::Mat> pictures;
    for (int i = 0; i < count; ++i) {
        if (!PwxIs24(images[i])) return nullptr;
        pictures.push_back(PwxToMat(images[i]));
        if (pictures.back().size() != pictures.front().size()) return nullptr;
    }
    try {
        cv::Mat fused;
        cv::createMergeMertens()->process(pictures, fused);
        cv::Mat result;
        fused.convertTo(result, CV_8UC3, 255.0);
        return PwxFromMat(result);
    } catch (const cv::Exception&) {
        return nullptr;
    }
}

uint8_t* pwx_stitch(int wrapType, int mode, int seamFinder, int exposureCompensation, int bundleAdjust,
                    int matchConf, int confThresh, int blendStrength, int matchStrength,
                    const uint8_t* const* images, int count, int direction, PwxProgress progress,
                    void* window, const std::atomic<int32_t>* cancel) {
    if (!images || count < 2) return nullptr;
    auto report = [&](int percent) {
        if (progress) progress(window, percent);
    };
    std::vector<cv::Mat> pictures;
    for (int i = 0; i < count; ++i) {
        const uint8_t* image = images[direction == 1 ? count - 1 - i : i];
        if (!PwxIs24(image)) return nullptr;
        pictures.push_back(PwxToMat(image));
    }
    report(10);
    if (PwxCancelled(cancel)) return nullptr;
    try {
        auto stitcher = cv::Stitcher::create(mode == 1 ? cv::Stitcher::SCANS : cv::Stitcher::PANORAMA);
        if (wrapType == 0)
            stitcher->setWarper(cv::makePtr<cv::PlaneWarper>());
        else if (wrapType == 1)
            stitcher->setWarper(cv::makePtr<cv::CylindricalWarper>());
        else
            stitcher->setWarper(cv::makePtr<cv::SphericalWarper>());
        if (seamFinder == 1)
            stitcher->setSeamFinder(cv::makePtr<cv::detail::VoronoiSeamFinder>());
        else if (seamFinder == 2)
            stitcher->setSeamFinder(cv::makePtr<cv::detail::NoSeamFinder>());
        if (exposureCompensation == 0)
            stitcher->setExposureCompensator(cv::makePtr<cv::detail::NoExposureCompensator>());
        if (bundleAdjust == 1) stitcher->setBundleAdjuster(cv::makePtr<cv::detail::BundleAdjusterReproj>());
        if (matchConf > 0)
            stitcher->setFeaturesMatcher(
                cv::makePtr<cv::detail::BestOf2NearestMatcher>(false, float(matchConf) / 100.0f));
        if (confThresh > 0) stitcher->setPanoConfidenceThresh(confThresh / 100.0);
        if (matchStrength > 0) stitcher->setRegistrationResol(std::min(1.0, matchStrength / 100.0));
        if (blendStrength <= 0)
            stitcher->setBlender(cv::makePtr<cv::detail::FeatherBlender>());
        else
            stitcher->setBlender(
                cv::makePtr<cv::detail::MultiBandBlender>(false, std::min(blendStrength, 10)));
        if (stitcher->estimateTransform(pictures) != cv::Stitcher::OK) return nullptr;
        report(50);
        if (PwxCancelled(cancel)) return nullptr;
        cv::Mat panorama;
        if (stitcher->composePanorama(panorama) != cv::Stitcher::OK) return nullptr;
        report(100);
        if (PwxCancelled(cancel)) return nullptr;
        return PwxFromMat(panorama);
    } catch (const cv::Exception&) {
        return nullptr;
    }
}
