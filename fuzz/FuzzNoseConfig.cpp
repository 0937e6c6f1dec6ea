// Fuzz target: the nosepiece configuration file parser.
#include <cstddef>
#include <cstdint>
#include <string>

#include "camera/NoseConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ParseNoseConfigFile(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
