// The memory budget of the picture readers: a file's declared size is checked before anything is
// allocated, so a small file cannot make a reader claim gigabytes.
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes of pixels a decoded picture may hold by default: 30,000 x 30,000 pixels of 16 bits, more than
// any camera image.
constexpr uint64_t kDefaultDecodeBudgetBytes = 30000ull * 30000ull * 2;

// Most pixel bytes one byte of a compressed file can expand to; deflate and Huffman-coded JPEG stay far
// below it, so a file that declares more is damaged or hostile.
constexpr uint64_t kMaxDecodeExpansion = 4096;

// The budget the readers check against; 0 restores the default.
void SetPictureDecodeBudget(uint64_t bytes);
// The budget, or this thread's part of it while a ThreadDecodeBudget holds it lower.
uint64_t PictureDecodeBudget();

// While it lives, the picture readers on this thread keep within `bytes` (or the budget, when that is
// less): for a reader that works beside other memory of the same budget, such as the file's bytes.
class ThreadDecodeBudget {
  public:
    explicit ThreadDecodeBudget(uint64_t bytes);
    ~ThreadDecodeBudget();
    // Whether a reader on this thread refused a picture that only this part of the budget, not the whole
    // budget, is too small for, since the outermost part was taken.
    static bool RefusedForPart();
    ThreadDecodeBudget(const ThreadDecodeBudget&) = delete;
    ThreadDecodeBudget& operator=(const ThreadDecodeBudget&) = delete;

  private:
    uint64_t outer_;
};

// True when a picture of this size and bit count fits the budget and a file of fileSize bytes can
// plausibly hold it: its pixel bytes are at most maxExpansion times the file's.
bool DecodeSizeAcceptable(uint32_t width, uint32_t height, uint32_t bitsPerPixel, size_t fileSize,
                          uint64_t maxExpansion = kMaxDecodeExpansion);
