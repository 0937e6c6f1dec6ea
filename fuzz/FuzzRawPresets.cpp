// Fuzz target: the RAW header preset blob reader.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/RawPresets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadRawPresets(std::vector<uint8_t>(data, data + size));
    return 0;
}
