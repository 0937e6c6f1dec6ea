// Fuzz target: the per-camera settings tree reader, as JSON or INI (chosen at build time).
#include <boost/property_tree/ptree.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

#include "driver/core/CfgStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    boost::property_tree::ptree tree;
    CfgStr(std::string(reinterpret_cast<const char*>(data), size), FUZZ_CFG_KIND, tree);
    return 0;
}
