// Scene switches read from the environment.
#include "sim/SceneSwitches.h"

#include <cstdlib>
#include <cstring>

namespace sim {

bool SceneNoiseOn() {
    const char* value = std::getenv("ZENVOYCAM_SIM_NOISE");
    return value == nullptr || std::strcmp(value, "0") != 0;
}

}  // namespace sim
