// SimUvcDevice - the simulated UVC camera: its control table, automatics and rendered frames.
#include "platform/framehub/SimUvcDevice.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

constexpr int32_t kSimUvcInvalidArg = static_cast<int32_t>(0x80070057);
constexpr int kSimUvcWidth = 640, kSimUvcHeight = 480;
// The scene: grey under 4000 K light; a white balance set to that temperature shows it neutral.
constexpr double kSimUvcGrey = 0.3;
constexpr int32_t kSimUvcSceneKelvin = 4000;
// Automatic exposure aims at this green level; without low-light compensation it keeps the frame
// rate, so the exposure stays at or below 2^-6 s.
constexpr double kSimUvcTarget = 120.0;
constexpr int32_t kSimUvcFrameRateExposure = -6;

struct SimUvcControl {
    UvcRange range;
    int32_t value;
    bool automatic;
};

struct SimUvcState {
    SimUvcControl exposure{{-13, -2, 1, -6, 3}, -6, false};
    SimUvcControl lowLight{{0, 1, 1, 0, 2}, 0, false};
    SimUvcControl gain{{0, 100, 1, 0, 2}, 0, false};
    SimUvcControl whiteBalance{{2800, 6500, 10, 4600, 3}, 4600, true};
    // Picture controls: manual only, but hue can also run by itself.
    SimUvcControl brightness{{-64, 64, 1, 0, 2}, 0, false};
    SimUvcControl contrast{{0, 95, 1, 32, 2}, 32, false};
    SimUvcControl hue{{-2000, 2000, 1, 0, 3}, 0, false};
    SimUvcControl saturation{{0, 100, 1, 64, 2}, 64, false};
    SimUvcControl sharpness{{0, 7, 1, 2, 2}, 2, false};
    SimUvcControl gamma{{100, 300, 1, 100, 2}, 100, false};
    // Off, 50 Hz or 60 Hz; 50 Hz to start with.
    SimUvcControl powerLine{{0, 2, 1, 1, 2}, 1, false};
};

std::mutex simUvcLock;
SimUvcState simUvcState;

SimUvcControl& SimUvcControlOf(UvcControl control) {
    switch (control) {
        case UvcControl::Exposure:
            return simUvcState.exposure;
        case UvcControl::LowLight:
            return simUvcState.lowLight;
        case UvcControl::Gain:
            return simUvcState.gain;
        case UvcControl::Brightness:
            return simUvcState.brightness;
        case UvcControl::Contrast:
            return simUvcState.contrast;
        case UvcControl::Hue:
            return simUvcState.hue;
        case UvcControl::Saturation:
            return simUvcState.saturation;
        case UvcControl::Sharpness:
            return simUvcState.sharpness;
        case UvcControl::Gamma:
            return simUvcState.gamma;
        case UvcControl::PowerLineFrequency:
            return simUvcState.powerLine;
        case UvcControl::WhiteBalance:
            break;
    }
    return simUvcState.whiteBalance;
}

// Green level of the scene at the current exposure and gain (under the lock).
double SimUvcBrightness() {
    return 255.0 * kSimUvcGrey * std::ldexp(1.0, simUvcState.exposure.value + 6) *
           (1.0 + simUvcState.gain.value / 25.0);
}

void SimUvcRunAutomatics() {
    SimUvcControl& e = simUvcState.exposure;
    if (e.automatic) {
        const int32_t longest = simUvcState.lowLight.value ? e.range.maximum : kSimUvcFrameRateExposure;
        const double level = SimUvcBrightness();
        if (level < kSimUvcTarget / 1.5 && e.value < longest) ++e.value;
        if (level > kSimUvcTarget * 1.5 && e.value > e.range.minimum) --e.value;
        if (e.value > longest) e.value = longest;
    }
    SimUvcControl& wb = simUvcState.whiteBalance;
    if (wb.automatic && wb.value != kSimUvcSceneKelvin)
        wb.value += std::clamp(kSimUvcSceneKelvin - wb.value, -100, 100);
}

class SimUvcDevice : public UvcDevice {
  public:
    SimUvcDevice() : UvcDevice(kSimUvcDeviceId, kSimUvcDeviceName) {}

    int32_t StartStream() override {
        frameNumber_ = 0;
        return 0;
    }
    void StopStream() override {}
    bool Size(int* width, int* height) const override {
        *width = kSimUvcWidth;
        *height = kSimUvcHeight;
        return true;
    }
    bool NextFrame(std::vector<uint8_t>& bgr, int* width, int* height) override;

    int32_t ControlRange(UvcControl control, UvcRange* range) override {
        std::lock_guard lock(simUvcLock);
        *range = SimUvcControlOf(control).range;
        return 0;
    }
    int32_t ControlGet(UvcControl control, int32_t* value, int32_t* flags) override {
        std::lock_guard lock(simUvcLock);
        const SimUvcControl& c = SimUvcControlOf(control);
        *value = c.value;
        *flags = c.automatic ? 1 : 2;
        return 0;
    }
    int32_t ControlPut(UvcControl control, int32_t value, int32_t flags) override {
        std::lock_guard lock(simUvcLock);
        SimUvcControl& c = SimUvcControlOf(control);
        if (flags & 1) {
            if (!(c.range.flags & 1)) return kSimUvcInvalidArg;
            // The automatic control starts from the value given with it.
            if (value >= c.range.minimum && value <= c.range.maximum) c.value = value;
            c.automatic = true;
            return 0;
        }
        if (value < c.range.minimum || value > c.range.maximum) return kSimUvcInvalidArg;
        c.automatic = false;
        c.value = value;
        return 0;
    }

  private:
    uint32_t frameNumber_ = 0;
};

bool SimUvcDevice::NextFrame(std::vector<uint8_t>& bgr, int* width, int* height) {
    // 25 frames a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    double level[3];
    {
        std::lock_guard lock(simUvcLock);
        SimUvcRunAutomatics();
        const double green = SimUvcBrightness();
        // A white balance set above the light's temperature leaves the picture red, below it blue.
        const double shift = std::sqrt(double(simUvcState.whiteBalance.value) / kSimUvcSceneKelvin);
        level[0] = std::min(255.0, green / shift);
        level[1] = std::min(255.0, green);
        level[2] = std::min(255.0, green * shift);
        // Brightness lifts every channel by its value.
        for (double& channel : level)
            channel = std::clamp(channel + simUvcState.brightness.value, 0.0, 255.0);
    }
    const int stride = (kSimUvcWidth * 3 + 3) / 4 * 4;
    bgr.assign(static_cast<size_t>(stride) * kSimUvcHeight, 0);
    const uint8_t colour[3] = {static_cast<uint8_t>(std::lround(level[0])),
                               static_cast<uint8_t>(std::lround(level[1])),
                               static_cast<uint8_t>(std::lround(level[2]))};
    // A dark mark moves along the middle band, so successive frames differ.
    constexpr int kSimUvcMark = 24;
    const int markX =
        static_cast<int>(frameNumber_++ * 8 % static_cast<uint32_t>(kSimUvcWidth - kSimUvcMark));
    const int markY = kSimUvcHeight / 2 - kSimUvcMark / 2;
    for (int y = 0; y < kSimUvcHeight; ++y) {
        uint8_t* row = bgr.data() + static_cast<size_t>(y) * stride;
        const bool markRow = y >= markY && y < markY + kSimUvcMark;
        for (int x = 0; x < kSimUvcWidth; ++x) {
            const bool mark = markRow && x >= markX && x < markX + kSimUvcMark;
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = mark ? static_cast<uint8_t>(colour[c] / 4) : colour[c];
        }
    }
    *width = kSimUvcWidth;
    *height = kSimUvcHeight;
    return true;
}

}  // namespace

bool SimUvcDeviceEnabled() {
    const char* on = std::getenv("FRAMEHUB_SIM_ENGINE_DEVICES");
    return on && std::strcmp(on, "1") == 0;
}

std::unique_ptr<UvcDevice> OpenSimUvcDevice() {
    return std::make_unique<SimUvcDevice>();
}

void ResetSimulatedUvcDevice() {
    std::lock_guard lock(simUvcLock);
    simUvcState = SimUvcState{};
}
