// RegisterGuard.cpp - the guard word of a product and the guarded register requests both ways.
#include "platform/usb/RegisterGuard.h"

namespace usb {
namespace {

// Hides register numbers and values by XOR with a product's guard word, so applying the same step
// again restores them. The value's mask also depends on the register, through a rotation such as
// 0x8001 by 1 giving 0x0003.
uint16_t rotl16(uint16_t v, unsigned n) {
    n &= 15;
    return static_cast<uint16_t>((v << n) | (v >> ((16 - n) & 15)));
}

}  // namespace

uint16_t RegisterGuard::guardWord(uint16_t productId) {
    uint32_t h = 0x811C9DC5u;
    h = (h ^ (productId & 0xFF)) * 0x01000193u;
    h = (h ^ (productId >> 8)) * 0x01000193u;
    auto word = static_cast<uint16_t>(h ^ (h >> 16));
    // A zero guard would leave the register number unchanged in the index.
    return word ? word : 0x5A17;
}

uint16_t RegisterGuard::mask(uint16_t guard, uint16_t reg) {
    // Only the register's low four bits set the rotation, so 0x0001 and 0x0011 share a mask.
    return static_cast<uint16_t>(rotl16(guard, reg) ^ 0xA55A);
}

RegisterGuard::Fields RegisterGuard::write(uint16_t guard, uint16_t reg, uint16_t value) {
    return {static_cast<uint16_t>(value ^ mask(guard, reg)), static_cast<uint16_t>(reg ^ guard)};
}

RegisterGuard::Write RegisterGuard::unguardWrite(uint16_t guard, uint16_t value, uint16_t index) {
    // The register comes first, since the mask depends on it.
    auto reg = static_cast<uint16_t>(index ^ guard);
    return {reg, static_cast<uint16_t>(value ^ mask(guard, reg))};
}

RegisterGuard::Fields RegisterGuard::read(uint16_t guard, uint16_t reg) {
    return {guard, static_cast<uint16_t>(reg ^ guard)};
}

std::optional<uint16_t> RegisterGuard::unguardRead(uint16_t guard, uint16_t value, uint16_t index) {
    if (value != guard) return std::nullopt;
    return static_cast<uint16_t>(index ^ guard);
}

}  // namespace usb
