// Fuzz target: the product configuration file parser.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ProductConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ProductConfig config;
    ParseProductConfig(std::string(reinterpret_cast<const char*>(data), size), config);
    return 0;
}
