// Fuzz target: the count preset readers (FUZZ_COUNT_PRESETS 1 the automatic-counting JSON blob, 2 the
// manual counting container, 3 the colour-cube, Otsu, histogram and counting options blobs); every list read
// is written and read back to as many presets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "count/CountPagePresets.h"
#include "count/CountPresetBlob.h"
#include "count/ManualPresetContainer.h"
#include "digest/Md5.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // The input's digest is made right, so the readers go past their first check.
#if FUZZ_COUNT_PRESETS != 2
    constexpr size_t kDigestAt = 0, kPayloadAt = 16;
#else
    constexpr size_t kDigestAt = 16, kPayloadAt = 32;
#endif
    if (bytes.size() >= kPayloadAt) {
        const Md5Digest digest = Md5Of(std::string_view(bytes).substr(kPayloadAt));
        std::memcpy(bytes.data() + kDigestAt, digest.data(), digest.size());
    }
#if FUZZ_COUNT_PRESETS == 1
    const auto presets = ReadAutoPresetBlob(bytes);
    if (presets.size() > kMostCountPresets) std::abort();
    if (ReadAutoPresetBlob(WriteAutoPresetBlob(presets)).size() != presets.size()) std::abort();
#elif FUZZ_COUNT_PRESETS == 3
    const auto roundTrip = [](auto read, auto write, const std::string& blob) {
        const auto presets = read(blob);
        if (presets.size() > kMostCountPresets) std::abort();
        if (read(write(presets)).size() != presets.size()) std::abort();
    };
    roundTrip(ReadColorCubePresetBlob, WriteColorCubePresetBlob, bytes);
    roundTrip(ReadOtsuPresetBlob, WriteOtsuPresetBlob, bytes);
    roundTrip(ReadHistogramPresetBlob, WriteHistogramPresetBlob, bytes);
    roundTrip(ReadCountOptionsPresetBlob, WriteCountOptionsPresetBlob, bytes);
#else
    const auto presets = ReadPresetContainer(bytes);
    if (presets.size() > kMostCountPresets) std::abort();
    if (ReadPresetContainer(WritePresetContainer(presets)) != presets) std::abort();
#endif
    return 0;
}
