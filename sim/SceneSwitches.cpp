// Scene switches read from the environment.
#include "sim/SceneSwitches.h"

#include <cstdlib>
#include <cstring>

namespace sim {

bool SceneNoiseOn() {
    const char* value = std::getenv("ZENVOYCAM_SIM_NOISE");
    // Only the exact text "0" turns the noise off: an unset or empty variable, or "00", leaves it
    // on. The null test comes first because strcmp must not be given a null pointer.
    return value == nullptr || std::strcmp(value, "0") != 0;
}

std::chrono::milliseconds SimFrameInterval() {
    const char* value = std::getenv("ZENVOYCAM_SIM_FRAME_MS");
    // strtol stops at the first character that is no digit, so "40ms" gives 40 and text without a
    // leading number gives 0.
    const long ms = value ? std::strtol(value, nullptr, 10) : 0;
    return std::chrono::milliseconds(ms > 0 ? ms : 0);
}

bool SimFreeRun() {
    const char* value = std::getenv("ZENVOYCAM_SIM_FREE_RUN");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

SceneKind SceneKindNow() {
    const char* value = std::getenv("ZENVOYCAM_SIM_SCENE");
    if (value == nullptr) return SceneKind::Chart;
    if (std::strcmp(value, "capped") == 0) return SceneKind::Capped;
    if (std::strcmp(value, "even") == 0) return SceneKind::Even;
    if (std::strcmp(value, "pan") == 0) return SceneKind::Pan;
    if (std::strcmp(value, "sweep") == 0) return SceneKind::Sweep;
    return SceneKind::Chart;
}

}  // namespace sim
