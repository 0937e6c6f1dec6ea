// StitchOptions.cpp - reading and storing the stitching options in the "Stitch" profile section.
#include "imaging/multi/stitch/StitchOptions.h"

#include <algorithm>

namespace {

// Carries the stitching options between a StitchOptions and the caller's read and write functions.
// Reading clamps each value, while writing stores it as given. Each name must be spelled the same
// in the reader and in the writer, or a stored value is never found again. The mode field is
// neither read nor written.
constexpr const char* kSection = "Stitch";
// These limits are the last indices of the wizard's choice lists: seven projections give 6. A list
// and its limit must change together.
constexpr int kLastDirection = 2;
constexpr int kLastProjection = 6;
constexpr int kLastSeamFinder = 3;
constexpr int kLastExposureCompensation = 2;
constexpr int kLastBundleAdjust = 1;
constexpr int kFewestPercent = 1;
constexpr int kMostPercent = 100;

}  // namespace

StitchOptions ReadStitchOptions(const StitchSettings& settings) {
    const StitchOptions d;
    // An out-of-range value moves to the nearest limit, not to the default: a stored direction of
    // 9 becomes 2 and -1 becomes 0.
    auto read = [&](const char* name, int def, int low, int high) {
        return std::clamp(settings.read(kSection, name, def), low, high);
    };
    StitchOptions o;
    o.direction = read("Direction", d.direction, 0, kLastDirection);
    o.wrapType = read("Wraptype", d.wrapType, 0, kLastProjection);
    o.seamFinder = read("SeamFinder", d.seamFinder, 0, kLastSeamFinder);
    o.exposureCompensation =
        read("ExposureCompensation", d.exposureCompensation, 0, kLastExposureCompensation);
    o.bundleAdjust = read("BundleAdjust", d.bundleAdjust, 0, kLastBundleAdjust);
    o.matchConf = read("matchconf", d.matchConf, kFewestPercent, kMostPercent);
    o.confThresh = read("confthresh", d.confThresh, kFewestPercent, kMostPercent);
    o.matchStrength = read("matchstrength", d.matchStrength, 0, kMostPercent);
    o.blendStrength = read("blendstrength", d.blendStrength, 0, kMostPercent);
    return o;
}

// Writes only the first page's values, so storing one page leaves the other page's stored values
// alone.
void WriteStitchPageOneOptions(const StitchSettings& settings, const StitchOptions& o) {
    settings.write(kSection, "Direction", o.direction);
    settings.write(kSection, "Wraptype", o.wrapType);
    settings.write(kSection, "SeamFinder", o.seamFinder);
    settings.write(kSection, "ExposureCompensation", o.exposureCompensation);
    settings.write(kSection, "BundleAdjust", o.bundleAdjust);
}

void WriteStitchPageTwoOptions(const StitchSettings& settings, const StitchOptions& o) {
    settings.write(kSection, "matchconf", o.matchConf);
    settings.write(kSection, "confthresh", o.confThresh);
    settings.write(kSection, "matchstrength", o.matchStrength);
    settings.write(kSection, "blendstrength", o.blendStrength);
}
