// The decode budget setting and the declared-size check of the picture readers.
#include "platform/picfile/DecodeBudget.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<uint64_t> decodeBudgetBytes{kDefaultDecodeBudgetBytes};
// This thread's part of the budget; 0 while none is held.
thread_local uint64_t threadBudgetBytes = 0;
thread_local bool refusedForPart = false;

}  // namespace

ThreadDecodeBudget::ThreadDecodeBudget(uint64_t bytes) : outer_(threadBudgetBytes) {
    if (outer_ == 0) refusedForPart = false;
    // A part held inside another stays within it; a part of nothing leaves nothing.
    const uint64_t part = bytes != 0 ? bytes : 1;
    threadBudgetBytes = outer_ != 0 ? std::min(outer_, part) : part;
}

ThreadDecodeBudget::~ThreadDecodeBudget() {
    threadBudgetBytes = outer_;
}

bool ThreadDecodeBudget::RefusedForPart() {
    return refusedForPart;
}

void SetPictureDecodeBudget(uint64_t bytes) {
    decodeBudgetBytes.store(bytes != 0 ? bytes : kDefaultDecodeBudgetBytes);
}

uint64_t PictureDecodeBudget() {
    const uint64_t budget = decodeBudgetBytes.load();
    return threadBudgetBytes != 0 ? std::min(budget, threadBudgetBytes) : budget;
}

bool DecodeSizeAcceptable(uint32_t width, uint32_t height, uint32_t bitsPerPixel, size_t fileSize,
                          uint64_t maxExpansion) {
    if (width == 0 || height == 0 || bitsPerPixel == 0 || bitsPerPixel > 64) return false;
    // Rows of 32-bit units, as the decoded picture stores them; no term can overflow 64 bits here.
    const uint64_t stride = (uint64_t(width) * bitsPerPixel + 31) / 32 * 4;
    const uint64_t bytes = stride * height;
    if (bytes > PictureDecodeBudget()) {
        refusedForPart = refusedForPart || bytes <= decodeBudgetBytes.load();
        return false;
    }
    return bytes / maxExpansion <= fileSize;
}
