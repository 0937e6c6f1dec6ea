// SimNetCamera - the simulated network camera and its pushed frames.
#include "platform/orielnam/SimNetCamera.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/orielnam/OrielnamParams.h"

namespace {

constexpr OrielnamResult kSimNetInvalid = static_cast<OrielnamResult>(0x80070057);
constexpr OrielnamResult kSimNetNotImpl = static_cast<OrielnamResult>(0x80004001);
constexpr size_t kSimNetFlagsOffset = 644;
constexpr size_t kSimNetParamsOffset = 648;

constexpr int32_t kSimNetNeutralGain = 256;
constexpr int32_t kSimNetOnePushRed = 340;
constexpr int32_t kSimNetDefaultExposure = 20000;
// 25 frames a second at exposures up to 40 ms; a stopped push ends within one poll.
constexpr std::chrono::milliseconds kSimNetFrameTime{40};
constexpr std::chrono::milliseconds kSimNetStopPoll{5};
constexpr int32_t kSimNetDefaultGain = 100;
// Auto exposure aims at this mean grey; the scene's mean grey at the default exposure and gain (blue
// and green ramps of mean 127.5, red 96) is about 118.4.
constexpr double kSimNetAeTarget = 128;
constexpr double kSimNetSceneGrey = 0.299 * 96 + 0.587 * 127.5 + 0.114 * 127.5;

struct SimNetParam {
    uint32_t unsupported;
    int32_t minimum, maximum, defaultValue;
};

// Parameters the simulated camera has: exposure, gain, the auto-exposure switch, colour, the bandwidth
// (in 1/1024 MB/s), the focus mode (1 zone pick), the focus zone, the red, green and blue gains (256 is
// neutral), the automatic white balance (0 manual, 1 one push), sharpness, denoise, the colour state, the
// codec and the lamp.
constexpr struct {
    uint32_t code;
    SimNetParam param;
} kSimNetParams[] = {{1, {0, 100, 1000000, kSimNetDefaultExposure}},
                     {2, {0, 100, 1600, kSimNetDefaultGain}},
                     {11, {0, 0, 1, 0}},
                     {6, {0, -100, 100, 0}},
                     {7, {0, -180, 180, 0}},
                     {8, {0, 0, 255, 128}},
                     {9, {0, -64, 64, 0}},
                     {10, {0, 20, 180, 100}},
                     {14, {0, 0, 2, 1}},  // mains frequency: 1 50 Hz, 0 60 Hz, 2 DC
                     {15, {0, 1024, 40960, 20480}},
                     {26, {0, 0, 3, 1}},
                     {27, {0, 0, SimNetCamera::kFocusZoneGrid, 0}},
                     {19, {0, 0, 511, 256}},
                     {20, {0, 0, 511, 256}},
                     {21, {0, 0, 511, 256}},
                     {12, {0, 0, 1, 0}},
                     {18, {0, 0, 100, 40}},
                     {22, {0, 0, 10, 3}},
                     {38, {0, 0, 1, 1}},
                     {24, {0, 0, 2, 0}},
                     {40, {0, 0, 100, 50}}};

// The codecs of parameter 24 in index order, by their four-character codes (first character lowest).
constexpr uint32_t kSimNetCodecs[] = {'H' | '2' << 8 | '6' << 16 | uint32_t{'4'} << 24,
                                      'H' | '2' << 8 | '6' << 16 | uint32_t{'5'} << 24,
                                      'M' | 'J' << 8 | 'P' << 16 | uint32_t{'G'} << 24};

// The white-balance area of a camera with one of its own (flag 0x800): x, y, width, height.
constexpr uint32_t kSimNetOwnWbArea = 0x800;
constexpr uint32_t kSimNetTakesStills = 0x8;
// A camera with a motorised zoom lens reports its autofocus state (1 focused .. 5 down), focused here.
constexpr uint32_t kSimNetZoomLens = 0x8000;
constexpr int32_t kSimNetFocused = 1, kSimNetFocusing = 2, kSimNetFocusStateLast = 5;
// Its focus mode: a one-shot search reads as focusing until the mode is set again.
constexpr int32_t kSimNetFocusOnce = 2;

// The size an environment variable asks for ("<width>x<height>", each 16..4096); unchanged otherwise.
void SimNetPictureSize(int* width, int* height, const char* variable = "ORIELNAM_SIM_SIZE") {
    const char* text = std::getenv(variable);
    int w = 0, h = 0;
    if (!text || std::sscanf(text, "%dx%d", &w, &h) != 2 || w < 16 || h < 16 || w > 4096 || h > 4096) return;
    *width = w;
    *height = h;
}

}  // namespace

bool SimNetCameraEnabled() {
    const char* sim = std::getenv("ORIELNAM_SIM");
    return sim && std::strcmp(sim, "1") == 0;
}

SimNetCamera::SimNetCamera() {
    SimNetPictureSize(&width_, &height_);
    captureWidth_ = width_;
    captureHeight_ = height_;
    SimNetPictureSize(&captureWidth_, &captureHeight_, "ORIELNAM_SIM_CAPTURE_SIZE");
    if (const char* flags = std::getenv("ORIELNAM_SIM_FLAGS"))
        flags_ = static_cast<uint32_t>(std::strtoul(flags, nullptr, 0));
    std::memcpy(record_ + 192, "SIMNET-640", 11);
    std::memcpy(record_ + 64, "SN0001", 7);
    std::memcpy(record_ + kSimNetFlagsOffset, &flags_, sizeof flags_);
    const auto codecCount = static_cast<uint32_t>(std::size(kSimNetCodecs));
    std::memcpy(record_ + kSimNetCodecCountOffset, &codecCount, sizeof codecCount);
    std::memcpy(record_ + kSimNetCodecsOffset, kSimNetCodecs, sizeof kSimNetCodecs);
    for (uint32_t code = 0; code < 64; ++code) {
        const SimNetParam absent{1, 0, 0, 0};
        std::memcpy(record_ + kSimNetParamsOffset + code * sizeof(SimNetParam), &absent, sizeof absent);
    }
    for (const auto& p : kSimNetParams)
        std::memcpy(record_ + kSimNetParamsOffset + p.code * sizeof(SimNetParam), &p.param, sizeof p.param);
    if (flags_ & kSimNetZoomLens) {
        const SimNetParam state{0, kSimNetFocused, kSimNetFocusStateLast, kSimNetFocused};
        std::memcpy(record_ + kSimNetParamsOffset + kNetParaFocusState * sizeof(SimNetParam), &state,
                    sizeof state);
    }
    // A camera with a white-balance area of its own: the area's parameters and the mode's wider range.
    for (const uint32_t code : {kNetParaWbMode, kNetParaWbAreaFirst, kNetParaWbAreaFirst + 1,
                                kNetParaWbAreaFirst + 2, kNetParaWbAreaLast}) {
        if (!(flags_ & kSimNetOwnWbArea)) break;
        Param range{};
        FindParam(code, &range);
        const SimNetParam param{0, range.minimum, range.maximum, range.defaultValue};
        std::memcpy(record_ + kSimNetParamsOffset + code * sizeof(SimNetParam), &param, sizeof param);
    }
}

bool SimNetCamera::FindParam(uint32_t para, Param* out) const {
    for (const auto& p : kSimNetParams)
        if (p.code == para) {
            *out = {p.param.minimum, p.param.maximum, p.param.defaultValue};
            // With an area of its own the camera also balances on it (mode 2).
            if (para == kNetParaWbMode && (flags_ & kSimNetOwnWbArea)) out->maximum = 2;
            return true;
        }
    if (para == kNetParaFocusState && (flags_ & kSimNetZoomLens)) {
        *out = {kSimNetFocused, kSimNetFocusStateLast, kSimNetFocused};
        return true;
    }
    // The picture switches applied to stills: grey, top-bottom flip, left-right flip, negative.
    if (para >= kNetParaGrey && para <= kNetParaNegative) {
        *out = {0, 1, 0};
        return true;
    }
    if (!(flags_ & kSimNetOwnWbArea) || para < kNetParaWbAreaFirst || para > kNetParaWbAreaLast) return false;
    // The middle fifth of the capture size.
    const int32_t extent = para % 2 == 0 ? captureWidth_ : captureHeight_;
    *out = {0, extent, para <= 33 ? extent * 2 / 5 : extent / 5};
    return true;
}

SimNetCamera::~SimNetCamera() {
    Stop();
    if (stillThread_.joinable()) stillThread_.join();
}

OrielnamResult SimNetCamera::CaptureStill(OrielnamStillCallback callback, int32_t type) {
    if (!callback) return kSimNetInvalid;
    if (!(flags_ & kSimNetTakesStills)) return kSimNetNotImpl;
    if (stillThread_.joinable()) stillThread_.join();
    stillThread_ = std::thread([this, callback, type] {
        const int width = captureWidth_, height = captureHeight_;
        const int stride = (width * 3 + 3) & ~3;
        std::vector<uint8_t> pixels(static_cast<size_t>(stride) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = pixels.data() + static_cast<size_t>(y) * stride + x * 3;
                p[0] = static_cast<uint8_t>(x * 255 / width);
                p[1] = static_cast<uint8_t>(y * 255 / height);
                p[2] = 96;
            }
        // BITMAPINFOHEADER: size, width, height (bottom-up), planes, bits, no compression, image size.
        uint8_t header[40] = {};
        const uint32_t headerSize = 40, imageSize = static_cast<uint32_t>(pixels.size());
        const int32_t w = width, h = height;
        const uint16_t planes = 1, bits = 24;
        std::memcpy(header, &headerSize, 4);
        std::memcpy(header + 4, &w, 4);
        std::memcpy(header + 8, &h, 4);
        std::memcpy(header + 12, &planes, 2);
        std::memcpy(header + 14, &bits, 2);
        std::memcpy(header + 20, &imageSize, 4);
        callback(pixels.data(), static_cast<int32_t>(pixels.size()), header, type);
    });
    return 0;
}

OrielnamResult SimNetCamera::StartPush(OrielnamFrameCallback callback, void* context) {
    if (!callback) return kSimNetInvalid;
    if (running_.exchange(true)) return 1;
    thread_ = std::thread([this, callback, context] { Push(callback, context); });
    return 0;
}

OrielnamResult SimNetCamera::Stop() {
    running_.store(false);
    if (thread_.joinable()) thread_.join();
    return 0;
}

OrielnamResult SimNetCamera::GetPara(uint32_t para, int32_t* value) const {
    if (!value) return kSimNetInvalid;
    Param range{};
    if (!FindParam(para, &range)) return kSimNetNotImpl;
    std::lock_guard lock(valuesLock_);
    const auto it = values_.find(para);
    *value = it == values_.end() ? range.defaultValue : it->second;
    return 0;
}

OrielnamResult SimNetCamera::PutPara(uint32_t para, int32_t value) {
    Param range{};
    if (!FindParam(para, &range)) return kSimNetNotImpl;
    if (value < range.minimum || value > range.maximum) return kSimNetInvalid;
    {
        std::lock_guard lock(valuesLock_);
        values_[para] = value;
        if (para == kNetParaFocusMode && (flags_ & kSimNetZoomLens))
            values_[kNetParaFocusState] = value == kSimNetFocusOnce ? kSimNetFocusing : kSimNetFocused;
    }
    // A one push runs on the next frame, or at once while the camera streams nothing.
    if (para == 12 && value == 1) {
        onePushPending_.store(true);
        if (!running_.load()) FinishOnePush();
    }
    return 0;
}

void SimNetCamera::SetEventCallback(OrielnamEventCallback callback, void* context) {
    std::lock_guard lock(eventLock_);
    eventCallback_ = callback;
    eventContext_ = context;
}

void SimNetCamera::Notify(uint32_t para, int32_t value) {
    std::lock_guard lock(eventLock_);
    if (eventCallback_) eventCallback_(eventContext_, para, value);
}

void SimNetCamera::FinishOnePush() {
    if (!onePushPending_.exchange(false)) return;
    // The scene's mean colour (red 96, green and blue 127.5) is balanced. A one push then returns to
    // manual; a camera with the three modes stays in global automatic.
    const bool onePush = !(flags_ & kSimNetOwnWbArea);
    {
        std::lock_guard lock(valuesLock_);
        values_[19] = kSimNetOnePushRed;
        values_[20] = kSimNetNeutralGain;
        values_[21] = kSimNetNeutralGain;
        if (onePush) values_[kNetParaWbMode] = 0;
    }
    Notify(19, kSimNetOnePushRed);
    Notify(20, kSimNetNeutralGain);
    Notify(21, kSimNetNeutralGain);
    if (onePush) Notify(kNetParaWbMode, 0);
}

void SimNetCamera::AdjustBeforeFrame() {
    FinishOnePush();
    int32_t autoExposure = 0, exposure = kSimNetDefaultExposure, gain = kSimNetDefaultGain;
    GetPara(kNetParaAutoExposure, &autoExposure);
    if (!autoExposure) return;
    GetPara(kNetParaExposureTime, &exposure);
    GetPara(kNetParaGain, &gain);
    // The scene's mean grey at the default exposure and gain; brightness follows exposure times gain.
    const double wanted =
        double(kSimNetDefaultExposure) * kSimNetDefaultGain / gain * kSimNetAeTarget / kSimNetSceneGrey;
    Param range{};
    FindParam(kNetParaExposureTime, &range);
    const auto target =
        static_cast<int32_t>(std::clamp(wanted, double(range.minimum), double(range.maximum)));
    // Half the way each frame, the last step straight to the target.
    const int32_t next = std::abs(target - exposure) <= 16 ? target : exposure + (target - exposure) / 2;
    if (next == exposure) return;
    {
        std::lock_guard lock(valuesLock_);
        values_[1] = next;
    }
    Notify(1, next);
}

void SimNetCamera::Push(OrielnamFrameCallback callback, void* context) {
    const int width = width_, height = height_, stride = width * 3;
    std::vector<uint8_t> frame(static_cast<size_t>(stride) * height);
    for (uint32_t sequence = 0; running_.load(); ++sequence) {
        const auto started = std::chrono::steady_clock::now();
        AdjustBeforeFrame();
        // Brightness follows exposure time times gain, relative to their defaults.
        int32_t exposure = kSimNetDefaultExposure, gain = kSimNetDefaultGain;
        GetPara(kNetParaExposureTime, &exposure);
        GetPara(kNetParaGain, &gain);
        const double scale = double(exposure) / kSimNetDefaultExposure * double(gain) / kSimNetDefaultGain;
        // The white-balance gains scale each channel (blue, green, red as stored).
        int32_t channelGain[3] = {kSimNetNeutralGain, kSimNetNeutralGain, kSimNetNeutralGain};
        GetPara(kNetParaGainBlue, &channelGain[0]);
        GetPara(kNetParaGainGreen, &channelGain[1]);
        GetPara(kNetParaGainRed, &channelGain[2]);
        double channel[3];
        for (int c = 0; c < 3; ++c)
            channel[c] = scale * channelGain[c] / kSimNetNeutralGain;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = frame.data() + static_cast<size_t>(y) * stride + x * 3;
                p[0] = static_cast<uint8_t>(std::min(255.0, x * 255 / width * channel[0]));
                p[1] = static_cast<uint8_t>(std::min(255.0, y * 255 / height * channel[1]));
                p[2] = static_cast<uint8_t>(std::min(255.0, 96 * channel[2]));
            }
        const int markX = static_cast<int>(sequence % 32) * width / 32;
        for (int y = height / 2; y < height / 2 + 16; ++y)
            std::memset(frame.data() + static_cast<size_t>(y) * stride + markX * 3, 255, 16 * 3);
        if (negative_.load())
            for (uint8_t& sample : frame)
                sample = static_cast<uint8_t>(255 - sample);
        callback(context, frame.data(), static_cast<int32_t>(frame.size()));
        // A frame takes its exposure time, and no less than the camera's frame time.
        const auto due = started + std::max<std::chrono::microseconds>(kSimNetFrameTime,
                                                                       std::chrono::microseconds(exposure));
        while (running_.load() && std::chrono::steady_clock::now() < due)
            std::this_thread::sleep_for(kSimNetStopPoll);
    }
}
