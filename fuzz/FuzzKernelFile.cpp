// Fuzz target: the kernel library file reader; every kernel it accepts is written back and applied.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "imaging/ops/filters/DibConvolve.h"
#include "imaging/ops/filters/DibMorphology.h"
#include "imaging/ops/filters/KernelFiles.h"
#include "platform/picfile/DibLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto list = ParseKernelFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!list) return 0;
    if (ParseKernelFile(SerializeKernelFile(*list)) != list) std::abort();
    // The filters rely on every tap lying inside its kernel: a kernel let through must be safe to apply.
    constexpr int kSide = 12;
    DibBuffer image = AllocateDib(kSide, kSide, 24);
    for (const KernelEntry& kernel : *list) {
        if (!kernel.TapsInside()) std::abort();
        DibConvolve(image.get(), kernel, 1, 10);
        DibErode(image.get(), kernel, 1);
    }
    return 0;
}
