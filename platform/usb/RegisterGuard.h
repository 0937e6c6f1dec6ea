// RegisterGuard.h - guarded register access as the driver and the device firmware agree on it.
#pragma once

#include <cstdint>
#include <optional>

namespace usb {

// Guarded register access (requests 0x0A read, 0x0B write) as the driver and the device firmware
// agree on it. The guard word is derived from the device's product id, so every holder of a shared
// device computes the same word and a stray request with a wrong word reaches no register.
//   write: index = register ^ guard, value = value ^ mask(guard, register)
//   read:  value = guard, index = register ^ guard (the device refuses a wrong guard)
class RegisterGuard {
  public:
    struct Fields {
        uint16_t value;
        uint16_t index;
    };
    struct Write {
        uint16_t reg;
        uint16_t value;
    };

    static uint16_t guardWord(uint16_t productId);

    static Fields write(uint16_t guard, uint16_t reg, uint16_t value);
    static Write unguardWrite(uint16_t guard, uint16_t value, uint16_t index);

    static Fields read(uint16_t guard, uint16_t reg);
    // The register asked for, or nothing when the guard does not match.
    static std::optional<uint16_t> unguardRead(uint16_t guard, uint16_t value, uint16_t index);

  private:
    static uint16_t mask(uint16_t guard, uint16_t reg);
};

}  // namespace usb
