// Md5.h - the MD5 digest (RFC 1321) every sealed file, blob and cache name of the program uses.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A running digest: copied and cleared by value.
struct MD5Context {
    uint32_t state[4];
    uint32_t count[2];  // input bits so far, low word first
    uint8_t buffer[64];
};

void MD5Init(MD5Context* context);
void MD5Update(MD5Context* context, const uint8_t* input, uint32_t length);
// Writes the digest and zeroes the context; it must be initialised again before reuse.
void MD5Final(uint8_t digest[16], MD5Context* context);
// The compression function on one 64-byte block.
void MD5Transform(uint32_t state[4], const uint8_t block[64]);

using Md5Digest = std::array<uint8_t, 16>;

// MD5Update for blocks of any size.
void Md5Feed(MD5Context& context, const void* data, size_t size);

// The digest of one block of any size.
Md5Digest Md5Of(const void* data, size_t size);
inline Md5Digest Md5Of(std::string_view bytes) {
    return Md5Of(bytes.data(), bytes.size());
}
// 32 lowercase hexadecimal characters.
std::string Md5Text(const Md5Digest& digest);
// Reads 32 hexadecimal characters of either case; false for anything else.
bool Md5FromText(std::string_view text, Md5Digest& digest);
