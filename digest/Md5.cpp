// The MD5 compression function, buffering and padding, and the digest's text form.
#include "digest/Md5.h"

#include <cstring>

namespace {

constexpr uint32_t kMd5Shift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// floor(abs(sin(i + 1)) * 2^32), RFC 1321 section 3.4.
constexpr uint32_t kMd5Sine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

uint32_t Md5RotateLeft(uint32_t x, uint32_t n) {
    return (x << n) | (x >> (32 - n));
}

// Words are read least significant byte first on every platform.
uint32_t Md5LoadWord(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Md5StoreWord(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
}

}  // namespace

void MD5Init(MD5Context* context) {
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
    context->count[0] = context->count[1] = 0;
}

void MD5Transform(uint32_t state[4], const uint8_t block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = Md5LoadWord(block + 4 * i);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (uint32_t i = 0; i < 64; ++i) {
        const uint32_t round = i / 16;
        uint32_t f = 0, k = 0;
        switch (round) {
            case 0:
                f = (b & c) | (~b & d), k = i;
                break;
            case 1:
                f = (d & b) | (~d & c), k = (5 * i + 1) % 16;
                break;
            case 2:
                f = b ^ c ^ d, k = (3 * i + 5) % 16;
                break;
            default:
                f = c ^ (b | ~d), k = (7 * i) % 16;
                break;
        }
        const uint32_t rotated = Md5RotateLeft(a + f + kMd5Sine[i] + x[k], kMd5Shift[round][i % 4]);
        a = d, d = c, c = b, b = b + rotated;
    }
    state[0] += a, state[1] += b, state[2] += c, state[3] += d;
}

void MD5Update(MD5Context* context, const uint8_t* input, uint32_t length) {
    uint32_t index = (context->count[0] >> 3) & 0x3F;
    const uint32_t bits = length << 3;
    context->count[0] += bits;
    if (context->count[0] < bits) ++context->count[1];
    context->count[1] += length >> 29;
    const uint32_t partLength = 64 - index;
    uint32_t i = 0;
    if (length >= partLength) {
        std::memcpy(context->buffer + index, input, partLength);
        MD5Transform(context->state, context->buffer);
        for (i = partLength; i + 63 < length; i += 64)
            MD5Transform(context->state, input + i);
        index = 0;
    }
    if (length > i) std::memcpy(context->buffer + index, input + i, length - i);
}

void MD5Final(uint8_t digest[16], MD5Context* context) {
    uint8_t bitCount[8];
    Md5StoreWord(bitCount, context->count[0]);
    Md5StoreWord(bitCount + 4, context->count[1]);
    static const uint8_t kPadding[64] = {0x80};
    const uint32_t index = (context->count[0] >> 3) & 0x3F;
    MD5Update(context, kPadding, index < 56 ? 56 - index : 120 - index);
    MD5Update(context, bitCount, 8);
    for (int i = 0; i < 4; ++i)
        Md5StoreWord(digest + 4 * i, context->state[i]);
    std::memset(context, 0, sizeof *context);
}

void Md5Feed(MD5Context& context, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Lengths are 32-bit; larger blocks go in pieces.
    constexpr size_t kPiece = size_t(1) << 30;
    for (; size > kPiece; size -= kPiece, bytes += kPiece)
        MD5Update(&context, bytes, uint32_t(kPiece));
    MD5Update(&context, bytes, uint32_t(size));
}

Md5Digest Md5Of(const void* data, size_t size) {
    MD5Context context;
    MD5Init(&context);
    Md5Feed(context, data, size);
    Md5Digest digest;
    MD5Final(digest.data(), &context);
    return digest;
}

std::string Md5Text(const Md5Digest& digest) {
    static const char kMd5Hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (const uint8_t byte : digest) {
        text += kMd5Hex[byte >> 4];
        text += kMd5Hex[byte & 15];
    }
    return text;
}

bool Md5FromText(std::string_view text, Md5Digest& digest) {
    if (text.size() != 32) return false;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    Md5Digest out;
    for (size_t i = 0; i < 16; ++i) {
        const int high = nibble(text[2 * i]), low = nibble(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        out[i] = uint8_t(high << 4 | low);
    }
    digest = out;
    return true;
}
