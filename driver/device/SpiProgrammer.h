// Programming an FPGA through its serial programming port, which the camera's USB controller bridges.
#pragma once

#include <cstdint>

#include "driver/core/HResult.h"

class CUsb;

using SpiProgressCallback = void (*)(uint32_t percent, void* context);

// Runs `action` (1 to 7; 4 programs the design) with the programming image of `imageBytes` bytes: 0 on
// success, 0x8001011F when a status poll reported an error, E_FAIL for every other failure, or the code of
// a failing switch into programming mode. The image's own length must lie within `imageBytes`; nothing
// outside the image is read. Serial-programming mode is left again on every path.
HRESULT UpdateProgramFlash(CUsb& device, uint8_t action, const uint8_t* image, uint32_t imageBytes,
                           SpiProgressCallback progress, void* context);
