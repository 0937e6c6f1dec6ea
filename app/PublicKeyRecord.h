// PublicKeyRecord.h - the layout of the public key record and the key built into the program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The public key that deciphers product configurations: bit count of the modulus (u32, host
// order), then modulus and public exponent, each big-endian and right-aligned in 128 bytes.
constexpr size_t kPublicKeyRecordSize = 260;
using PublicKeyRecord = std::array<uint8_t, kPublicKeyRecordSize>;

// The key built into the program; generated fresh by the build, whose private half is never kept.
extern const PublicKeyRecord kBuiltInPublicKey;
