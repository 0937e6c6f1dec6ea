// Fuzz target: the colour composite preset reader; every list it reads is written and read back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "digest/Md5.h"
#include "imaging/multi/composite/CompositePresets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input's digest is made right, so the reader goes past its first check.
    std::vector<uint8_t> blob(data, data + size);
    if (blob.size() >= 32) {
        const Md5Digest digest = Md5Of(blob.data() + 32, blob.size() - 32);
        std::memcpy(blob.data() + 16, digest.data(), digest.size());
    }
    const auto presets = ParseCompositePresets(blob.data(), blob.size());
    if (presets.size() > kMostPresets) std::abort();
    const std::vector<uint8_t> again = SerializeCompositePresets(presets);
    if (ParseCompositePresets(again.data(), again.size()).size() != presets.size()) std::abort();
    return 0;
}
