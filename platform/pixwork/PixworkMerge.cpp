// PixworkMerge.cpp - exposure fusion (HDR) and panorama stitching of grey, 24-bit and deep colour images.
#include <opencv2/photo.hpp>
#include <opencv2/stitching.hpp>

#include <algorithm>
#include <vector>

#include "platform/picfile/DibLayout.h"
#include "platform/pixwork/Pixwork.h"

namespace {

// Both entry points take images of one kind and bit count, turn their bottom-up blocks into
// top-down matrices, let OpenCV do the work and write the result into a new block of the same bit
// count, or return null. Fusion weighs the same pixel across all pictures. Stitching registers
// 8-bit colour copies; for grey and 24-bit sets the stitcher also composes the panorama, while for
// deep sets only its cameras are used and the originals are blended here. Nothing is kept between
// calls.
constexpr int kGreyBits = 8;
constexpr int kColourBits = 24;
constexpr double kByteTop = 255.0;
constexpr double kPercent = 100.0;
// Registration size per step of match strength: the default 25 registers at the stitcher's usual
// 0.6 megapixels, where smaller sizes lose the features that join sparsely textured specimens.
constexpr double kMegapixelsPerMatchStep = 0.024;
// Caps the blend strength, which is used directly as the number of pyramid bands: 4 gives 4 bands,
// 25 gives 10.
constexpr int kMostBlendBands = 10;
constexpr int kProgressRegistered = 50;
constexpr int kProgressLoaded = 10;
constexpr int kProgressDone = 100;
// Exposure fusion weighs contrast, saturation and good exposure alike; grey sets have no saturation.
constexpr float kFusionWeight = 1.0f;
// The weight is an exponent, so 0 turns the saturation factor into 1. With 1, the zero saturation
// of grey pixels would wipe out the contrast and exposure factors it is multiplied with.
constexpr float kNoSaturationWeight = 0.0f;

enum class PwxKind { kNone, kGrey, kColour, kDeep };

// Negative heights (top-down blocks) are refused along with empty ones, so ToMat can flip
// unconditionally.
PwxKind KindOf(const uint8_t* image) {
    if (!image) return PwxKind::kNone;
    const BitmapInfoHeader& h = *DibHeader(image);
    if (h.biCompression != kBiRgb || h.biWidth <= 0 || h.biHeight <= 0) return PwxKind::kNone;
    if (h.biBitCount == kGreyBits) return PwxKind::kGrey;
    if (h.biBitCount == kColourBits) return PwxKind::kColour;
    if (IsDeepRgbBitCount(h.biBitCount)) return PwxKind::kDeep;
    return PwxKind::kNone;
}

// Highest sample value of a deep image: 48 bits are 16 per channel, so 65535. Only meaningful for
// kDeep.
double DeepTop(const uint8_t* image) {
    return double((1u << (DibHeader(image)->biBitCount / 3)) - 1);
}

// Deep samples occupy 16 bits each, however few of them the image uses. kNone would also end up as
// CV_16UC3, so the kind has to be checked beforehand.
int MatTypeOf(PwxKind kind) {
    return kind == PwxKind::kGrey ? CV_8UC1 : kind == PwxKind::kColour ? CV_8UC3 : CV_16UC3;
}

// A top-down copy of the bottom-up rows, in the image's own sample type.
cv::Mat ToMat(const uint8_t* image) {
    const BitmapInfoHeader& h = *DibHeader(image);
    // Only a view over the caller's block; the flip below writes into a matrix of its own, so the
    // result does not depend on the block afterwards.
    const cv::Mat rows(h.biHeight, h.biWidth, MatTypeOf(KindOf(image)),
                       const_cast<uint8_t*>(DibPixels(image)), DibStride(h));
    cv::Mat out;
    cv::flip(rows, out, 0);
    return out;
}

// An 8-bit colour copy for finding features and weights.
cv::Mat ToMat8(const uint8_t* image) {
    const cv::Mat own = ToMat(image);
    cv::Mat out;
    switch (KindOf(image)) {
        case PwxKind::kGrey:
            cv::cvtColor(own, out, cv::COLOR_GRAY2BGR);
            break;
        case PwxKind::kDeep:
            // Maps the image's top value to 255; with 16-bit samples 65535 becomes 255 and 257
            // becomes 1.
            own.convertTo(out, CV_8UC3, kByteTop / DeepTop(image));
            break;
        default:
            out = own;
    }
    return out;
}

// A new image block of `bitCount` from top-down rows of the matching sample type.
uint8_t* FromMat(const cv::Mat& picture, int bitCount) {
    if (picture.empty()) return nullptr;
    DibBuffer out = AllocateDib(picture.cols, picture.rows, uint16_t(bitCount));
    if (!out) return nullptr;
    const BitmapInfoHeader& h = *DibHeader(out.get());
    // The view has the picture's size and type, so cv::flip writes straight into the new block.
    // With another size or type it would allocate a separate matrix and leave the block unfilled.
    cv::Mat rows(h.biHeight, h.biWidth, picture.type(), DibPixels(out.get()), DibStride(h));
    cv::flip(picture, rows, 0);
    return out.release();
}

// A null flag means the call cannot be cancelled. The flag is only polled between steps, so a step
// that has begun runs to its end.
bool Cancelled(const std::atomic<int32_t>* cancel) {
    return cancel && *cancel != 0;
}

// The images' common kind and bit count; kNone when they differ or one is of another kind.
PwxKind CommonKind(const uint8_t* const* images, int count, int& bitCount) {
    // Reads the first image unconditionally, so count must be at least 1. Bit counts are compared
    // besides kinds because kDeep covers more than one of them. Sizes are not compared: stitching
    // accepts mixed sizes, and pwx_hdr checks them itself.
    const PwxKind kind = KindOf(images[0]);
    bitCount = kind == PwxKind::kNone ? 0 : DibHeader(images[0])->biBitCount;
    for (int i = 1; i < count; ++i)
        if (KindOf(images[i]) != kind || DibHeader(images[i])->biBitCount != bitCount) return PwxKind::kNone;
    return kind;
}

// Projection 1 and unknown values give the cylinder. Projection 0 does not get here, as
// MakeStitcher keeps the warper of the SCANS mode for it.
cv::Ptr<cv::WarperCreator> WarperOf(int projection) {
    switch (projection) {
        case 2:
            return cv::makePtr<cv::SphericalWarper>();
        case 3:
            return cv::makePtr<cv::FisheyeWarper>();
        case 4:
            return cv::makePtr<cv::StereographicWarper>();
        case 5:
            return cv::makePtr<cv::MercatorWarper>();
        case 6:
            return cv::makePtr<cv::TransverseMercatorWarper>();
        default:
            return cv::makePtr<cv::CylindricalWarper>();
    }
}

// Projection 0 (plane) is a flat specimen moved under the camera: images differ by a shift, so the
// affine model registers them; the other projections model a camera turned about its centre.
cv::Ptr<cv::Stitcher> MakeStitcher(int projection, int seamFinder, int exposureCompensation, int bundleAdjust,
                                   int matchConf, int confThresh, int blendStrength, int matchStrength,
                                   int direction) {
    const bool flat = projection == 0;
    auto stitcher = cv::Stitcher::create(flat ? cv::Stitcher::SCANS : cv::Stitcher::PANORAMA);
    // Percent to fraction, 30 becoming 0.3; 0 is raised to 0.01. Higher is stricter: at 0.3 a
    // feature's best match must be closer than 0.7 times the distance of its second best.
    const float confidence = float(std::clamp(matchConf, 1, 100) / kPercent);
    if (flat) {
        stitcher->setFeaturesMatcher(
            cv::makePtr<cv::detail::AffineBestOf2NearestMatcher>(false, false, confidence));
    } else {
        stitcher->setWarper(WarperOf(projection));
        stitcher->setFeaturesMatcher(cv::makePtr<cv::detail::BestOf2NearestMatcher>(false, confidence));
        // Other values keep the ray-based adjuster that PANORAMA mode sets up. Like direction,
        // this setting has no effect on flat specimens.
        if (bundleAdjust == 1) stitcher->setBundleAdjuster(cv::makePtr<cv::detail::BundleAdjusterReproj>());
        // Direction 0 straightens a horizontal panorama, 1 a vertical one; any other value
        // switches the correction off, and the kind set next is then unused.
        stitcher->setWaveCorrection(direction == 0 || direction == 1);
        stitcher->setWaveCorrectKind(direction == 1 ? cv::detail::WAVE_CORRECT_VERT
                                                    : cv::detail::WAVE_CORRECT_HORIZ);
    }
    // Images whose matches stay below this confidence are left out of the panorama, so a higher
    // value may join fewer of them.
    stitcher->setPanoConfidenceThresh(std::clamp(confThresh, 1, 100) / kPercent);
    if (matchStrength > 0) stitcher->setRegistrationResol(matchStrength * kMegapixelsPerMatchStep);
    // 2 and unknown values cut seams by colour difference alone; 3 also takes gradients into
    // account.
    switch (seamFinder) {
        case 0:
            stitcher->setSeamFinder(cv::makePtr<cv::detail::NoSeamFinder>());
            break;
        case 1:
            stitcher->setSeamFinder(cv::makePtr<cv::detail::VoronoiSeamFinder>());
            break;
        case 3:
            stitcher->setSeamFinder(cv::makePtr<cv::detail::GraphCutSeamFinder>(
                cv::detail::GraphCutSeamFinderBase::COST_COLOR_GRAD));
            break;
        default:
            stitcher->setSeamFinder(
                cv::makePtr<cv::detail::GraphCutSeamFinder>(cv::detail::GraphCutSeamFinderBase::COST_COLOR));
    }
    // 1 finds one gain per image, 2 gains per block. None has to be set explicitly, because
    // PANORAMA mode compensates by default.
    if (exposureCompensation == 1)
        stitcher->setExposureCompensator(cv::makePtr<cv::detail::GainCompensator>());
    else if (exposureCompensation == 2)
        stitcher->setExposureCompensator(cv::makePtr<cv::detail::BlocksGainCompensator>());
    else
        stitcher->setExposureCompensator(cv::makePtr<cv::detail::NoExposureCompensator>());
    if (blendStrength <= 0)
        stitcher->setBlender(cv::makePtr<cv::detail::FeatherBlender>());
    else
        stitcher->setBlender(
            cv::makePtr<cv::detail::MultiBandBlender>(false, std::min(blendStrength, kMostBlendBands)));
    return stitcher;
}

// Warps the deep originals with the cameras the stitcher found on their 8-bit copies and feathers
// them together in floating point, so the samples keep their bits.
cv::Mat ComposeDeep(cv::Stitcher& stitcher, const std::vector<cv::Mat>& originals) {
    // A copy, so the scaling below leaves the stitcher's own cameras alone. Camera i belongs to
    // image used[i]: with used = {0, 2}, the second camera goes with originals[2]. Needs a
    // successful estimateTransform first.
    std::vector<cv::detail::CameraParams> cameras = stitcher.cameras();
    const std::vector<int> used = stitcher.component();
    if (cameras.empty() || cameras.size() != used.size()) return {};
    // The cameras were found at the registration scale; the originals are composed at full size.
    const double aspect = 1.0 / stitcher.workScale();
    std::vector<double> focals;
    for (auto& camera : cameras) {
        camera.focal *= aspect;
        camera.ppx *= aspect;
        camera.ppy *= aspect;
        focals.push_back(camera.focal);
    }
    std::sort(focals.begin(), focals.end());
    const size_t middle = focals.size() / 2;
    // The median focal length sets the panorama's scale, so a single outlier hardly changes its
    // size: 900, 1000, 1100, 1200 give 1050.
    const double scale = focals.size() % 2 ? focals[middle] : (focals[middle - 1] + focals[middle]) / 2;
    const cv::Ptr<cv::detail::RotationWarper> warper = stitcher.warper()->create(float(scale));
    std::vector<cv::Mat> warped(used.size()), weights(used.size());
    std::vector<cv::Point> corners(used.size());
    std::vector<cv::Size> sizes(used.size());
    for (size_t i = 0; i < used.size(); ++i) {
        const cv::Mat& image = originals[size_t(used[i])];
        cv::Mat K;
        // The warper accepts only 32-bit float matrices, while K() returns doubles.
        cameras[i].K().convertTo(K, CV_32F);
        cv::Mat R;
        cameras[i].R.convertTo(R, CV_32F);
        // Reflection keeps linear interpolation at the rim from mixing in black. The mask, warped
        // with a zero border and without interpolation, tells which pixels the image really
        // covers.
        corners[i] = warper->warp(image, K, R, cv::INTER_LINEAR, cv::BORDER_REFLECT, warped[i]);
        sizes[i] = warped[i].size();
        cv::Mat mask(image.size(), CV_8U, cv::Scalar(255)), maskWarped;
        warper->warp(mask, K, R, cv::INTER_NEAREST, cv::BORDER_CONSTANT, maskWarped);
        // Weights fall off towards each image's edge, as feathering does.
        cv::distanceTransform(maskWarped, weights[i], cv::DIST_L1, 3);
        weights[i] += 1e-3f;
        // Must follow the offset, which also gave a weight to pixels outside the image.
        weights[i].setTo(0, maskWarped == 0);
    }
    const cv::Rect whole = cv::detail::resultRoi(corners, sizes);
    cv::Mat sum(whole.size(), CV_32FC3, cv::Scalar::all(0)), weightSum(whole.size(), CV_32F, cv::Scalar(0));
    for (size_t i = 0; i < used.size(); ++i) {
        // Corners may be negative, so they are taken relative to the whole: with corners (-100, 0)
        // and (300, 10) the second image lands at (400, 10).
        const cv::Rect at(corners[i] - whole.tl(), sizes[i]);
        cv::Mat samples;
        warped[i].convertTo(samples, CV_32FC3);
        cv::Mat weight3;
        cv::merge(std::vector<cv::Mat>(3, weights[i]), weight3);
        sum(at) += samples.mul(weight3);
        weightSum(at) += weights[i];
    }
    cv::Mat divisor;
    // The floor avoids dividing by zero where no image lies; those pixels come out black.
    // Elsewhere this yields the weighted mean: 1000 at weight 3 and 3000 at weight 1 give 1500.
    cv::merge(std::vector<cv::Mat>(3, cv::max(weightSum, 1e-6f)), divisor);
    cv::Mat result;
    cv::divide(sum, divisor, sum);
    sum.convertTo(result, CV_16UC3);
    return result;
}

}  // namespace

uint8_t* pwx_hdr(const uint8_t* const* images, int count) {
    if (!images || count < 2) return nullptr;
    int bitCount = 0;
    const PwxKind kind = CommonKind(images, count, bitCount);
    if (kind == PwxKind::kNone) return nullptr;
    // Deep samples are fused as floats on the byte scale, so no precision is lost on the way.
    const double top = kind == PwxKind::kDeep ? DeepTop(images[0]) : kByteTop;
    std::vector<cv::Mat> pictures;
    for (int i = 0; i < count; ++i) {
        cv::Mat picture = ToMat(images[i]);
        // Fusion compares pixels at the same position, so one picture of another size rejects the
        // set.
        if (picture.size() != ToMat(images[0]).size()) return nullptr;
        if (kind == PwxKind::kGrey) cv::cvtColor(picture, picture, cv::COLOR_GRAY2BGR);
        if (kind == PwxKind::kDeep) picture.convertTo(picture, CV_32FC3, kByteTop / top);
        pictures.push_back(picture);
    }
    try {
        cv::Mat fused;
        cv::createMergeMertens(kFusionWeight, kind == PwxKind::kGrey ? kNoSaturationWeight : kFusionWeight,
                               kFusionWeight)
            ->process(pictures, fused);
        cv::Mat result;
        if (kind == PwxKind::kGrey) cv::cvtColor(fused, fused, cv::COLOR_BGR2GRAY);
        // The fused picture lies roughly within 0..1, hence the scaling by top.
        fused.convertTo(result,
                        kind == PwxKind::kDeep  ? CV_16UC3
                        : fused.channels() == 1 ? CV_8UC1
                                                : CV_8UC3,
                        top);
        // Blending can overshoot 1, and the conversion only clips at 65535, which is too high for
        // images using fewer bits.
        if (kind == PwxKind::kDeep) cv::min(result, cv::Scalar::all(top), result);
        return FromMat(result, bitCount);
    } catch (const cv::Exception&) {
        return nullptr;
    }
}

uint8_t* pwx_stitch(int wrapType, int mode, int seamFinder, int exposureCompensation, int bundleAdjust,
                    int matchConf, int confThresh, int blendStrength, int matchStrength,
                    const uint8_t* const* images, int count, int direction, PwxProgress progress,
                    void* window, const std::atomic<int32_t>* cancel, PwxStitchReport* report) {
    (void)mode;  // one feature kind exists
    PwxStitchReport own;
    PwxStitchReport& said = report ? *report : own;
    // Cleared before any check, so an early return does not leave results of a previous call in
    // the caller's report.
    said = {};
    if (!images || count < 2) return nullptr;
    int bitCount = 0;
    const PwxKind kind = CommonKind(images, count, bitCount);
    if (kind == PwxKind::kNone) return nullptr;
    auto advance = [&](int percent) {
        if (progress) progress(window, percent);
    };
    std::vector<cv::Mat> pictures;
    for (int i = 0; i < count; ++i)
        pictures.push_back(ToMat8(images[i]));
    advance(kProgressLoaded);
    if (Cancelled(cancel)) return nullptr;
    try {
        auto stitcher = MakeStitcher(wrapType, seamFinder, exposureCompensation, bundleAdjust, matchConf,
                                     confThresh, blendStrength, matchStrength, direction);
        // Finds the cameras and the component that both ways of composing rely on. Its failure
        // codes reach the caller unchanged, whereas later failures all become kPwxStitchFailed.
        said.status = stitcher->estimateTransform(pictures);
        if (said.status != cv::Stitcher::OK) return nullptr;
        // Indices of the images that were joined; there may be fewer than count, and the call
        // still succeeds.
        said.joined = stitcher->component();
        advance(kProgressRegistered);
        if (Cancelled(cancel)) return nullptr;
        cv::Mat panorama;
        if (kind == PwxKind::kDeep) {
            // Registered on the 8-bit copies; the originals are warped and blended at their depth.
            std::vector<cv::Mat> originals;
            for (int i = 0; i < count; ++i)
                originals.push_back(ToMat(images[i]));
            panorama = ComposeDeep(*stitcher, originals);
        } else {
            said.status = stitcher->composePanorama(panorama);
        }
        // ComposeDeep sets no status and signals failure by an empty matrix, so both are tested.
        if (said.status != cv::Stitcher::OK || panorama.empty()) {
            said.status = kPwxStitchFailed;
            return nullptr;
        }
        advance(kProgressDone);
        // A cancel seen here still discards the finished panorama. The status remains OK, so
        // callers must check the returned pointer too.
        if (Cancelled(cancel)) return nullptr;
        // Grey inputs were widened to three channels by ToMat8, but an 8-bit block holds one.
        if (kind == PwxKind::kGrey) cv::cvtColor(panorama, panorama, cv::COLOR_BGR2GRAY);
        return FromMat(panorama, bitCount);
    } catch (const cv::Exception&) {
        said.status = kPwxStitchFailed;
        return nullptr;
    }
}
