// The decode budget setting and the declared-size check of the picture readers.
#include "platform/picfile/DecodeBudget.h"

#include <atomic>

namespace {

std::atomic<uint64_t> decodeBudgetBytes{kDefaultDecodeBudgetBytes};

}  // namespace

void SetPictureDecodeBudget(uint64_t bytes) {
    decodeBudgetBytes.store(bytes != 0 ? bytes : kDefaultDecodeBudgetBytes);
}

uint64_t PictureDecodeBudget() {
    return decodeBudgetBytes.load();
}

bool DecodeSizeAcceptable(uint32_t width, uint32_t height, uint32_t bitsPerPixel, size_t fileSize,
                          uint64_t maxExpansion) {
    if (width == 0 || height == 0 || bitsPerPixel == 0 || bitsPerPixel > 64) return false;
    // Rows of 32-bit units, as the decoded picture stores them; no term can overflow 64 bits here.
    const uint64_t stride = (uint64_t(width) * bitsPerPixel + 31) / 32 * 4;
    const uint64_t bytes = stride * height;
    if (bytes > decodeBudgetBytes.load()) return false;
    return bytes / maxExpansion <= fileSize;
}
