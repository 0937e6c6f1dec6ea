// EngineDevices - the simulated fbs, his and sam devices: property tables, automatics and rendering.
#include "platform/framehub/EngineDevices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/framehub/FramehubEngine.h"

namespace {

constexpr int32_t kEngineInvalidArg = static_cast<int32_t>(0x80070057);
constexpr int32_t kEngineNotImpl = static_cast<int32_t>(0x80004001);

// The scene: a grey surface under warm light (red strong, blue weak), which the white balance evens out.
constexpr double kEngineSceneGrey = 0.3;
constexpr double kEngineSceneTint[3] = {1.3, 1.0, 0.75};  // red, green, blue
// The even scene's field angle at the corners: cos^4 of it leaves about 0.6 of the light there.
constexpr double kEngineCornerTangent = 0.54;
// The side of the dark mark that moves through the other scene.
constexpr int kEngineMark = 24;
// A smaller dark notch stands still in the upper right quarter, so a mirrored picture shows which way it
// turned (the moving mark keeps to the middle rows); its corner lies at these shares of the frame.
constexpr int kEngineNotch = 16;
constexpr int kEngineNotchXShare = 4, kEngineNotchXOf = 3;  // three quarters across
constexpr int kEngineNotchYShare = 8;                       // an eighth down
// Every level at full range: 0 low and 255 high in all four bytes.
constexpr uint32_t kSamFullHigh = 0xFFFFFFFFu;
// The automatic level clips this many thousandths of the samples at either end.
constexpr uint64_t kSamClipScale = 1000, kSamClipLow = 5, kSamClipHigh = 995;

// cos^4 of the field angle at (x, y) of a width x height frame.
double EngineFallOff(int x, int y, int width, int height) {
    const double cx = width / 2.0, cy = height / 2.0;
    const double corner = std::max(std::hypot(cx, cy), 1.0);
    const double t = kEngineCornerTangent * std::hypot(x + 0.5 - cx, y + 0.5 - cy) / corner;
    const double cos2 = 1.0 / (1.0 + t * t);
    return cos2 * cos2;
}

int EngineRowStride(int width) {
    return (width * 24 + 31) / 32 * 4;
}

// The simulated lens of the his devices from version 80: a 50 mm autofocus lens whose aperture runs over
// the F-number indexes 3 to 12 and whose focus motor over 0 to 1000; the working-distance limits are
// centimetres.
constexpr int32_t kHisLensVersion = 80;
constexpr int32_t kSimLensFocal = 50;
constexpr int32_t kSimLensId = 241;
constexpr int32_t kSimLensSmallestAperture = 3, kSimLensLargestAperture = 12;
constexpr int32_t kSimLensApertures = kSimLensLargestAperture * 256 + kSimLensSmallestAperture;
constexpr int32_t kSimLensFocusMaximum = 1000;
constexpr int32_t kSimLensDistanceLimit = 9999;
// The lens's focus state: none under manual focus or calibration, focused once Once or Auto ran (the lens
// finds its sharp position at once); the largest value a focus state takes.
constexpr int32_t kSimLensUnfocused = 0, kSimLensFocused = 1, kSimFocusStateLast = 8;

// The focus motor of the his devices from version 40 spans 0 to 2 mm over 0 to 1000 steps; Auto and Once
// find the sharp position at once, and Once is then over.
constexpr int32_t kSimFocusMaximum = 1000;
constexpr int32_t kSimFocusDistanceMaximum = 2000;
constexpr int32_t kSimFocusSharp = 620;
enum SimFocusMode : int32_t {
    kSimFocusManual = 0,
    kSimFocusAuto = 1,
    kSimFocusOnce = 2,
    kSimFocusConjugate = 3,
    kSimFocusReset = 3  // the same mode on a device with a zoom lens
};
// The his devices from version 60 below the lens version carry a motorised zoom lens of 1.0X to 4.0X,
// counted in tenths; only the simulated test rows list one.
constexpr int32_t kHisZoomVersion = 60;
constexpr int32_t kSimZoomMinimum = 10, kSimZoomMaximum = 40;
// The stream formats of a sam device beside RGB, by their four-character codes (first character lowest).
constexpr uint32_t kFourccMjpg = 'M' | 'J' << 8 | 'P' << 16 | uint32_t{'G'} << 24;
constexpr uint32_t kFourccYuy2 = 'Y' | 'U' << 8 | 'Y' << 16 | uint32_t{'2'} << 24;

// Packs a his device's red (low byte) and blue (next byte) gains.
int32_t PackRedBlue(int32_t red, int32_t blue) {
    return blue * 256 + red;
}

}  // namespace

EngineDevice::EngineDevice(std::u16string id, std::u16string name, int family, int hisVersion)
    : id_(std::move(id)), name_(std::move(name)), family_(family), hisVersion_(hisVersion) {
    const int32_t w = kWidth, h = kHeight;
    videoSizes_ = {{kWidth, kHeight}, {kWidth / 2, kHeight / 2}};
    // The newer his devices and the sam devices take stills larger than their video.
    if ((family_ == kEngineHis && hisVersion_ >= 10) || family_ == kEngineSam)
        stillSizes_ = {{kWidth * 2, kHeight * 2}, {kWidth, kHeight}};
    if (!stillSizes_.empty()) stillSize_ = stillSizes_.front();
    if (family_ == kEngineSam) codecs_ = {0, kFourccMjpg, kFourccYuy2};
    const char* scene = std::getenv("ZENVOYCAM_SIM_SCENE");
    evenScene_ = scene && std::strcmp(scene, "even") == 0;
    if (family_ == kEngineFbs) {
        Define(7, 0, 1, 0);                // auto exposure
        Define(8, 0, 2, 1);                // white-balance mode
        Define(12, 1, 999, 16);            // exposure, ms
        Define(6, 0, 2, 0);                // anti-flicker: 0 50 Hz, 1 60 Hz, 2 DC
        Define(14, 0, 63, 0);              // gain
        Define(68, 0, 19, 9);              // exposure target
        Define(69, 0, 63, 18);             // red gain
        Define(71, 0, 63, 20);             // blue gain
        Define(66, 0, 15, 8);              // saturation
        Define(67, 0, 15, 8);              // contrast
        Define(72, 0, 63, 32);             // gamma
        Define(kFbsPictureMode, 0, 2, 0);  // colour, grey, negative
        Define(kFbsSharpness, 0, 7, 3);
        Define(kFbsDenoise, 0, 7, 5);
        Define(kFbsMirrorLeftRight, 0, 1, 0);
        Define(kFbsMirrorTopBottom, 0, 1, 0);
        Define(113, 0, w, w * 2 / 5);
        Define(114, 0, w, w * 3 / 5);
        Define(115, 0, h, h * 2 / 5);
        Define(116, 0, h, h * 3 / 5);
    } else if (family_ == kEngineHis) {
        Define(kHisMirrorLeftRight, 0, 1, 0);
        Define(kHisMirrorTopBottom, 0, 1, 0);
        Define(4, 10, 245, 120);  // exposure target
        Define(6, 0, w, w * 2 / 5);
        Define(7, 0, w, w / 5);
        Define(8, 0, h, h * 2 / 5);
        Define(10, 0, h, h / 5);
        Define(16, 0, 2, 1);      // white-balance mode
        Define(17, 1, 1000, 20);  // exposure, ms
        Define(19, 0, 1, 0);      // auto exposure
        Define(20, hisVersion_, hisVersion_, hisVersion_);
        table_.at(20).readOnly = true;
        Define(23, 0, 255, 128);   // saturation
        Define(24, 20, 180, 100);  // gamma
        Define(25, -255, 255, 0);  // contrast
        Define(5, 0, 100, 50);     // denoise
        if (hisVersion_ >= 10) {
            Define(50, 1, 100, 100);  // bandwidth, percent
            Define(28, 0, 255, 128);
            Define(29, 0, 255, 128);
            Define(30, 0, 255, 128);
            Define(26, -255, 255, 0);  // brightness
            Define(31, -180, 180, 0);  // hue
            Define(22, 0, 100, 30);    // sharpness
            Define(27, 0, 2, 1);       // anti-flicker: 0 60 Hz, 1 50 Hz, 2 DC
            Define(kHisLightSource, 0, 100, 0);
        }
        if (hisVersion_ >= 40) {
            // Auto-focus zones: the range's low byte is the columns, the next the rows (3 x 2).
            Define(35, 0, 2 * 256 + 3, 0);
            Define(kHisFocus, 0, kSimFocusMaximum, kSimFocusMaximum / 2);
            Define(kHisFocusMode, kSimFocusManual, kSimFocusConjugate, kSimFocusManual);
            Define(kHisFocusDistance, 0, kSimFocusDistanceMaximum, 0);
        }
        if (hisVersion_ >= kHisZoomVersion && hisVersion_ < kHisLensVersion)
            Define(kHisZoom, kSimZoomMinimum, kSimZoomMaximum, kSimZoomMinimum);
        if (hisVersion_ >= kHisLensVersion) DefineLens();
        if (hisVersion_ < 10) {
            Define(14, PackRedBlue(1, 1), PackRedBlue(127, 127), PackRedBlue(64, 64));
        }
    } else {
        Define(5, 100, 1600, 100);      // gain, percent
        Define(6, 10, 1000000, 10000);  // exposure, µs
        Define(7, 0, 1, 0);             // auto exposure
        Define(8, 16, 208, 120);        // exposure target
        Define(9, 0, w, w * 2 / 5);     // auto-exposure area: left, top, right, bottom
        Define(10, 0, h, h * 2 / 5);
        Define(11, 0, w, w * 3 / 5);
        Define(12, 0, h, h * 3 / 5);
        Define(13, 0, 3, 1);          // white-balance mode, 3 one balance on the area
        Define(14, 0, w, w * 2 / 5);  // white-balance area: left, top, right, bottom
        Define(15, 0, h, h * 2 / 5);
        Define(16, 0, w, w * 3 / 5);
        Define(17, 0, h, h * 3 / 5);
        Define(18, 1, 255, 128);
        Define(19, 1, 255, 64);
        Define(20, 1, 255, 128);
        Define(kSamMirrorLeftRight, 0, 1, 0);
        Define(kSamMirrorTopBottom, 0, 1, 0);
        Define(kSamLightSource, 0, 255, 0);
        // The level range: writing 0 to 25 levels once; 26 and 27 hold the low and the high level of blue,
        // green, red and luminance, a byte each from the lowest.
        Define(kSamAutoLevel, 0, 1, 1);
        Define(kSamLevelLow, INT32_MIN, INT32_MAX, 0);
        Define(kSamLevelHigh, INT32_MIN, INT32_MAX, static_cast<int32_t>(kSamFullHigh));
    }
    // The amplifier gives the older his devices' picture ranges (their values are his properties) and
    // holds the sam devices' picture controls.
    if (family_ == kEngineHis && hisVersion_ < 10) {
        amplifier_[kAmpSaturation] = Property{128, 0, 255, 128};
        amplifier_[kAmpContrast] = Property{0, -255, 255, 0};
        amplifier_[kAmpGamma] = Property{100, 20, 180, 100};
        amplifier_[kAmpSharpness] = Property{3, 0, 7, 3};
        amplifier_[kAmpPowerLineFrequency] = Property{1, 0, 2, 1};
    } else if (family_ == kEngineSam) {
        amplifier_[kAmpSaturation] = Property{128, 0, 255, 128};
        amplifier_[kAmpContrast] = Property{0, -64, 64, 0};
        amplifier_[kAmpGamma] = Property{100, 20, 180, 100};
        amplifier_[kAmpBrightness] = Property{0, -64, 64, 0};
        amplifier_[kAmpHue] = Property{0, -180, 180, 0};
        amplifier_[kAmpSharpness] = Property{3, 0, 7, 3};
        amplifier_[kAmpPowerLineFrequency] = Property{1, 0, 2, 1};
    }
}

uint32_t EngineDevice::Codec() const {
    std::lock_guard lock(lock_);
    return codec_;
}

bool EngineDevice::PutCodec(uint32_t fourcc) {
    if (std::find(codecs_.begin(), codecs_.end(), fourcc) == codecs_.end()) return false;
    std::lock_guard lock(lock_);
    codec_ = fourcc;
    return true;
}

void EngineDevice::Define(int32_t property, int32_t minimum, int32_t maximum, int32_t defaultValue) {
    table_[property] = Property{defaultValue, minimum, maximum, defaultValue};
}

void EngineDevice::DefineLens() {
    Define(kHisLensMode, kHisLensCalibrate, kHisLensAuto, kHisLensManual);
    Define(kHisLensFocal, kSimLensFocal, kSimLensFocal, kSimLensFocal);
    Define(kHisLensApertureRange, kSimLensApertures, kSimLensApertures, kSimLensApertures);
    Define(kHisLensAperture, kSimLensSmallestAperture, kSimLensLargestAperture, kSimLensSmallestAperture + 2);
    Define(kHisLensFocus, 0, kSimLensFocusMaximum, kSimLensFocusMaximum / 2);
    Define(kHisLensFocusMaximum, kSimLensFocusMaximum, kSimLensFocusMaximum, kSimLensFocusMaximum);
    Define(kHisLensId, kSimLensId, kSimLensId, kSimLensId);
    Define(kHisLensManualFocus, 0, 0, 0);
    Define(kHisLensFixedDistance, 0, 1, 0);
    Define(kHisLensNear, 0, kSimLensDistanceLimit, 0);
    Define(kHisLensFar, 0, kSimLensDistanceLimit, 0);
    Define(kHisFocusState, kSimLensUnfocused, kSimFocusStateLast, kSimLensUnfocused);
    const int32_t readOnly[] = {kHisLensFocal, kHisLensApertureRange, kHisLensFocusMaximum,
                                kHisLensId,    kHisLensManualFocus,   kHisFocusState};
    for (int32_t property : readOnly)
        table_.at(property).readOnly = true;
}

std::vector<int32_t> EngineDevice::PropertyIds() const {
    std::lock_guard lock(lock_);
    std::vector<int32_t> ids;
    for (const auto& entry : table_)
        ids.push_back(entry.first);
    return ids;
}

bool EngineDevice::ReadOnly(int32_t property) const {
    std::lock_guard lock(lock_);
    const auto it = table_.find(property);
    return it == table_.end() || it->second.readOnly;
}

bool EngineDevice::InRange(int32_t property, const Property& p, int32_t value) const {
    if (family_ == kEngineHis && hisVersion_ < 10 && property == 14) {
        const int32_t red = value & 0xFF, blue = value >> 8;
        return value >= 0 && blue <= 0xFF && red >= (p.minimum & 0xFF) && red <= (p.maximum & 0xFF) &&
               blue >= (p.minimum >> 8) && blue <= (p.maximum >> 8);
    }
    return value >= p.minimum && value <= p.maximum;
}

int32_t EngineDevice::Get(int32_t property, int32_t* value) const {
    std::lock_guard lock(lock_);
    const auto it = table_.find(property);
    if (!value || it == table_.end()) return kEngineInvalidArg;
    // The mirrors live in the device's mirror bits, which framehub_put_flip sets too.
    if (const uint32_t bit = MirrorBit(property)) {
        *value = (flip_ & bit) ? 1 : 0;
        return 0;
    }
    *value = it->second.value;
    return 0;
}

int32_t EngineDevice::Put(int32_t property, int32_t value) {
    std::lock_guard lock(lock_);
    const auto it = table_.find(property);
    if (it == table_.end() || it->second.readOnly || !InRange(property, it->second, value))
        return kEngineInvalidArg;
    if (family_ == kEngineSam && property == kSamAutoLevel) {
        // A request, not a setting: the property keeps reading 1.
        if (value == 0) AutoSamLevels();
        return 0;
    }
    if (const uint32_t bit = MirrorBit(property)) {
        SetMirrors(value ? bit : 0, bit);
        return 0;
    }
    it->second.value = value;
    // The lens calibrates at once and is back under manual focus.
    if (family_ == kEngineHis && property == kHisLensMode && value == kHisLensCalibrate)
        it->second.value = kHisLensManual;
    if (family_ == kEngineHis && property == kHisLensMode)
        table_.at(kHisFocusState).value =
            value == kHisLensOnce || value == kHisLensAuto ? kSimLensFocused : kSimLensUnfocused;
    if (family_ == kEngineHis && property == kHisFocusMode &&
        (value == kSimFocusAuto || value == kSimFocusOnce)) {
        table_.at(kHisFocus).value = kSimFocusSharp;
        if (value == kSimFocusOnce) it->second.value = kSimFocusManual;
    }
    // The zoom lens's Reset brings focus and zoom back to their defaults at once and ends in Manual.
    if (family_ == kEngineHis && property == kHisFocusMode && value == kSimFocusReset &&
        table_.count(kHisZoom)) {
        for (const int32_t each : {int32_t{kHisFocus}, kHisZoom})
            table_.at(each).value = table_.at(each).defaultValue;
        it->second.value = kSimFocusManual;
    }
    if ((family_ == kEngineSam && property == 13) || (family_ == kEngineFbs && property == 8) ||
        (family_ == kEngineHis && property == 16))
        wbOnceDone_ = false;
    return 0;
}

int32_t EngineDevice::Range(int32_t property, int32_t* minimum, int32_t* maximum,
                            int32_t* defaultValue) const {
    std::lock_guard lock(lock_);
    const auto it = table_.find(property);
    if (it == table_.end() || !minimum || !maximum || !defaultValue) return kEngineInvalidArg;
    *minimum = it->second.minimum;
    *maximum = it->second.maximum;
    *defaultValue = it->second.defaultValue;
    return 0;
}

void EngineDevice::WhiteBalanceFactors(double factor[3]) const {
    factor[0] = factor[1] = factor[2] = 1.0;
    if (family_ == kEngineFbs) {
        factor[0] = table_.at(69).value / 18.0;
        factor[2] = table_.at(71).value / 20.0;
    } else if (family_ == kEngineSam) {
        factor[0] = table_.at(18).value / 128.0;
        factor[1] = table_.at(19).value / 64.0;
        factor[2] = table_.at(20).value / 128.0;
    } else if (hisVersion_ >= 10) {
        factor[0] = table_.at(28).value / 128.0;
        factor[1] = table_.at(29).value / 128.0;
        factor[2] = table_.at(30).value / 128.0;
    } else {
        const int32_t packed = table_.at(14).value;
        factor[0] = (packed & 0xFF) / 64.0;
        factor[2] = (packed >> 8) / 64.0;
    }
}

// Green level (0..255 and beyond) the scene gives at the current exposure and gain.
double EngineDevice::Brightness() const {
    double exposure = 1.0, gain = 1.0;
    if (family_ == kEngineFbs) {
        exposure = table_.at(12).value / 16.0;
        gain = 1.0 + table_.at(14).value / 16.0;
    } else if (family_ == kEngineSam) {
        exposure = table_.at(6).value / 10000.0;
        gain = table_.at(5).value / 100.0;
    } else {
        exposure = table_.at(17).value / 20.0;
        gain = 1.0 + hisGain_ / 25.0;
    }
    return 255.0 * kEngineSceneGrey * exposure * gain;
}

uint32_t EngineDevice::RunAutomatics() {
    // Automatic exposure: the exposure time that brings green to the target level, within its range.
    const int exposureProperty = family_ == kEngineFbs ? 12 : family_ == kEngineSam ? 6 : 17;
    const int autoProperty = family_ == kEngineHis ? 19 : 7;
    if (table_.at(autoProperty).value) {
        const int32_t t = table_.at(family_ == kEngineFbs ? 68 : family_ == kEngineSam ? 8 : 4).value;
        const double target = family_ == kEngineFbs ? 40.0 + 10.0 * t : t;
        Property& e = table_.at(exposureProperty);
        const double wanted = e.value * target / std::max(1.0, Brightness());
        e.value = std::clamp(static_cast<int32_t>(std::lround(wanted)), e.minimum, e.maximum);
    }
    // Automatic white balance: gains that make red and blue as strong as green.
    const int mode = table_.at(family_ == kEngineFbs ? 8 : family_ == kEngineSam ? 13 : 16).value;
    const bool balance = mode == 1 || mode == 2 || (mode == 3 && !wbOnceDone_);
    if (!balance) return 0;
    auto set = [this](int32_t property, double neutral, double tint) {
        Property& p = table_.at(property);
        p.value = std::clamp(static_cast<int32_t>(std::lround(neutral / tint)), p.minimum, p.maximum);
    };
    if (family_ == kEngineFbs) {
        set(69, 18, kEngineSceneTint[0]);
        set(71, 20, kEngineSceneTint[2]);
    } else if (family_ == kEngineSam) {
        const int32_t before[3] = {table_.at(18).value, table_.at(19).value, table_.at(20).value};
        set(18, 128, kEngineSceneTint[0]);
        set(20, 128, kEngineSceneTint[2]);
        table_.at(19).value = 64;
        if (mode == 3) {
            wbOnceDone_ = true;
            table_.at(13).value = 2;
        }
        const bool changed = before[0] != table_.at(18).value || before[1] != table_.at(19).value ||
                             before[2] != table_.at(20).value;
        return changed ? 0x1 : 0;
    } else if (hisVersion_ >= 10) {
        set(28, 128, kEngineSceneTint[0]);
        set(30, 128, kEngineSceneTint[2]);
        table_.at(29).value = 128;
    } else {
        const int32_t red = std::clamp(static_cast<int32_t>(std::lround(64 / kEngineSceneTint[0])), 1, 127);
        const int32_t blue = std::clamp(static_cast<int32_t>(std::lround(64 / kEngineSceneTint[2])), 1, 127);
        table_.at(14).value = PackRedBlue(red, blue);
    }
    return 0;
}

EngineSize EngineDevice::VideoSize() const {
    std::lock_guard lock(lock_);
    return videoSize_;
}

EngineSize EngineDevice::StillSize() const {
    std::lock_guard lock(lock_);
    return stillSizes_.empty() ? videoSize_ : stillSize_;
}

bool EngineDevice::PutVideoSize(EngineSize size) {
    if (std::find(videoSizes_.begin(), videoSizes_.end(), size) == videoSizes_.end()) return false;
    std::lock_guard lock(lock_);
    videoSize_ = size;
    roiX_ = roiY_ = roiWidth_ = roiHeight_ = 0;
    return true;
}

bool EngineDevice::PutStillSize(EngineSize size) {
    if (std::find(stillSizes_.begin(), stillSizes_.end(), size) == stillSizes_.end()) return false;
    std::lock_guard lock(lock_);
    stillSize_ = size;
    return true;
}

uint32_t EngineDevice::Render(std::vector<uint8_t>& buffer, uint32_t frameNumber, EngineSize* size) {
    double level[3];
    uint32_t events = 0;
    EngineSize frame;
    EngineFrameShape shape;
    {
        std::lock_guard lock(lock_);
        frame = videoSize_;
        shape = {roiX_, roiY_, roiWidth_, roiHeight_, flip_, negative_, grey_};
        events = RunAutomatics() | pendingEvents_.exchange(0);
        double factor[3];
        WhiteBalanceFactors(factor);
        const double green = Brightness();
        for (int c = 0; c < 3; ++c)
            level[c] = std::clamp(green * kEngineSceneTint[c] * factor[c], 0.0, 255.0);
    }
    const int width = frame.width, height = frame.height;
    const int stride = EngineRowStride(width);
    buffer.assign(static_cast<size_t>(stride) * height, 0);
    const double bgr[3] = {level[2], level[1], level[0]};
    if (evenScene_) {
        for (int y = 0; y < height; ++y) {
            uint8_t* row = buffer.data() + static_cast<size_t>(y) * stride;
            for (int x = 0; x < width; ++x) {
                const double light = EngineFallOff(x, y, width, height);
                for (int c = 0; c < 3; ++c)
                    row[x * 3 + c] = static_cast<uint8_t>(std::lround(bgr[c] * light));
            }
        }
        *size = ShapeEngineFrame(buffer, frame, shape);
        if (family_ == kEngineSam) ApplySamLevels(buffer, *size);
        return events;
    }
    // A dark mark moves along the middle row band, so successive frames differ.
    const int mark = std::min(kEngineMark, std::min(width, height) / 2);
    const int markX = static_cast<int>(frameNumber * 8 % static_cast<uint32_t>(width - mark));
    const int markY = height / 2 - mark / 2;
    const int notch = std::min(kEngineNotch, mark);
    const int notchX = width * kEngineNotchXOf / kEngineNotchXShare, notchY = height / kEngineNotchYShare;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = buffer.data() + static_cast<size_t>(y) * stride;
        const bool markRow = y >= markY && y < markY + mark;
        const bool notchRow = y >= notchY && y < notchY + notch;
        for (int x = 0; x < width; ++x) {
            const bool inMark = (markRow && x >= markX && x < markX + mark) ||
                                (notchRow && x >= notchX && x < notchX + notch);
            for (int c = 0; c < 3; ++c) {
                const auto value = static_cast<uint8_t>(std::lround(bgr[c]));
                row[x * 3 + c] = inMark ? static_cast<uint8_t>(value / 4) : value;
            }
        }
    }
    *size = ShapeEngineFrame(buffer, frame, shape);
    if (family_ == kEngineSam) ApplySamLevels(buffer, *size);
    return events;
}

void EngineDevice::ApplySamLevels(std::vector<uint8_t>& buffer, EngineSize size) {
    const size_t stride = static_cast<size_t>(EngineRowStride(size.width));
    std::lock_guard lock(lock_);
    std::memset(lastCounts_, 0, sizeof lastCounts_);
    for (int y = 0; y < size.height; ++y) {
        const uint8_t* row = buffer.data() + stride * static_cast<size_t>(y);
        for (int x = 0; x < size.width * 3; ++x)
            ++lastCounts_[x % 3][row[x]];
    }
    const auto low = static_cast<uint32_t>(At(kSamLevelLow));
    const auto high = static_cast<uint32_t>(At(kSamLevelHigh));
    if (low == 0 && high == kSamFullHigh) return;
    uint8_t map[3][256];
    for (int c = 0; c < 3; ++c) {
        const int lo = static_cast<int>((low >> (8 * c)) & 0xFF);
        const int hi = std::max(lo + 1, static_cast<int>((high >> (8 * c)) & 0xFF));
        for (int v = 0; v < 256; ++v)
            map[c][v] = static_cast<uint8_t>(std::clamp((v - lo) * 255 / (hi - lo), 0, 255));
    }
    for (int y = 0; y < size.height; ++y) {
        uint8_t* row = buffer.data() + stride * static_cast<size_t>(y);
        for (int x = 0; x < size.width * 3; ++x)
            row[x] = map[x % 3][row[x]];
    }
}

void EngineDevice::AutoSamLevels() {
    uint32_t low = 0, high = 0;
    for (int c = 0; c < 3; ++c) {
        uint64_t total = 0;
        for (uint32_t n : lastCounts_[c])
            total += n;
        uint64_t sum = 0;
        int lo = -1, hi = 255;
        for (int v = 0; v < 256; ++v) {
            sum += lastCounts_[c][v];
            if (lo < 0 && sum * kSamClipScale > total * kSamClipLow) lo = v;
            if (sum * kSamClipScale >= total * kSamClipHigh) {
                hi = v;
                break;
            }
        }
        lo = std::max(lo, 0);
        hi = std::max(hi, lo + 1);
        low |= static_cast<uint32_t>(lo) << (8 * c);
        high |= static_cast<uint32_t>(std::min(hi, 255)) << (8 * c);
    }
    // The luminance byte stays full range.
    At(kSamLevelLow) = static_cast<int32_t>(low);
    At(kSamLevelHigh) = static_cast<int32_t>(high | 0xFF000000u);
}

int32_t EngineDevice::getRange_Gain(int32_t* minimum, int32_t* maximum, int32_t* step, int32_t* defaultValue,
                                    int32_t* flags) {
    if (family_ != kEngineHis) return kEngineNotImpl;
    if (!minimum || !maximum || !step || !defaultValue || !flags) return kEngineInvalidArg;
    *minimum = 0;
    *maximum = 100;
    *step = 1;
    *defaultValue = 0;
    *flags = 2;
    return 0;
}

int32_t EngineDevice::get_Gain(int32_t* value, int32_t* flags) {
    if (family_ != kEngineHis) return kEngineNotImpl;
    if (!value || !flags) return kEngineInvalidArg;
    std::lock_guard lock(lock_);
    *value = hisGain_;
    *flags = 2;
    return 0;
}

int32_t EngineDevice::put_Gain(int32_t value, int32_t) {
    if (family_ != kEngineHis) return kEngineNotImpl;
    if (value < 0 || value > 100) return kEngineInvalidArg;
    std::lock_guard lock(lock_);
    hisGain_ = value;
    return 0;
}

// The white balance of these families lives in their own properties, not in the amplifier.
int32_t EngineDevice::getRange_WhiteBalance(int32_t*, int32_t*, int32_t*, int32_t*, int32_t*) {
    return kEngineNotImpl;
}

int32_t EngineDevice::get_WhiteBalance(int32_t*, int32_t*) {
    return kEngineNotImpl;
}

int32_t EngineDevice::put_WhiteBalance(int32_t, int32_t) {
    return kEngineNotImpl;
}

int32_t EngineDevice::getRange_Property(int32_t property, int32_t* minimum, int32_t* maximum, int32_t* step,
                                        int32_t* defaultValue, int32_t* flags) {
    if (!minimum || !maximum || !step || !defaultValue || !flags) return kEngineInvalidArg;
    std::lock_guard lock(lock_);
    const auto it = amplifier_.find(property);
    if (it == amplifier_.end()) return kEngineNotImpl;
    *minimum = it->second.minimum;
    *maximum = it->second.maximum;
    *step = 1;
    *defaultValue = it->second.defaultValue;
    *flags = 2;
    return 0;
}

int32_t EngineDevice::get_Property(int32_t property, int32_t* value, int32_t* flags) {
    if (!value || !flags) return kEngineInvalidArg;
    std::lock_guard lock(lock_);
    const auto it = amplifier_.find(property);
    if (it == amplifier_.end()) return kEngineNotImpl;
    *value = it->second.value;
    *flags = 2;
    return 0;
}

int32_t EngineDevice::put_Property(int32_t property, int32_t value, int32_t flags) {
    std::lock_guard lock(lock_);
    const auto it = amplifier_.find(property);
    if (it == amplifier_.end()) return kEngineNotImpl;
    if (flags != 2 || value < it->second.minimum || value > it->second.maximum) return kEngineInvalidArg;
    it->second.value = value;
    return 0;
}

namespace {

std::mutex engineDevicesLock;
std::vector<std::shared_ptr<EngineDevice>> engineDevices;

bool SwitchedOn(const char* name) {
    const char* on = std::getenv(name);
    return on && std::strcmp(on, "1") == 0;
}

void MakeEngineDevices() {
    engineDevices = {
        std::make_shared<EngineDevice>(u"engine:fbs", u"Simulated fbs camera", kEngineFbs, 0),
        std::make_shared<EngineDevice>(u"engine:his5", u"Simulated his camera 5", kEngineHis, 5),
        std::make_shared<EngineDevice>(u"engine:his12", u"Simulated his camera 12", kEngineHis, 12),
        std::make_shared<EngineDevice>(u"engine:sam", u"Simulated sam camera", kEngineSam, 0),
        std::make_shared<EngineDevice>(u"engine:his40", u"Simulated his camera 40", kEngineHis, 40),
        std::make_shared<EngineDevice>(u"engine:his80", u"Simulated his camera 80", kEngineHis,
                                       kHisLensVersion),
    };
    // The zoom-lens device joins the list only with the driver's simulated test rows, so the list the
    // program and the other tests see stays as it is.
    if (SwitchedOn("ZENVOYCAM_SIM_TEST_ROWS"))
        engineDevices.push_back(std::make_shared<EngineDevice>(u"engine:his60", u"Simulated his camera 60",
                                                               kEngineHis, kHisZoomVersion));
}

}  // namespace

std::vector<std::shared_ptr<EngineDevice>> SimulatedEngineDevices() {
    if (!SwitchedOn("FRAMEHUB_SIM_ENGINE_DEVICES")) return {};
    std::lock_guard lock(engineDevicesLock);
    if (engineDevices.empty()) MakeEngineDevices();
    return engineDevices;
}

std::shared_ptr<EngineDevice> FindEngineDevice(const std::u16string& id) {
    for (const auto& device : SimulatedEngineDevices())
        if (device->Id() == id) return device;
    return nullptr;
}

void ResetSimulatedEngineDevices() {
    std::lock_guard lock(engineDevicesLock);
    // Devices still held by an open handle keep their table; new look-ups get fresh devices.
    if (!engineDevices.empty()) MakeEngineDevices();
}
