// Bringing a camera to the contents of a firmware package, and the single flash-block write.
#pragma once

#include <cstdint>
#include <string>

#include "driver/include/zenvoycam.h"

using UpdateProgressCallback = void (*)(uint32_t percent, void* context);

// Opens the camera `id` for the update, checks that the package fits it and writes the package's images
// with progress reports: 0, E_INVALIDARG for a package, open, model or hardware-version mismatch, else the
// first failing step's code.
int32_t UpdateFirmwareHelper(const std::u16string& id, const std::u16string& path,
                             UpdateProgressCallback progress, void* context);

// One flash block through the camera's update interface, padded with 0xFF to `blockSize`.
int32_t WriteFlashBlockOf(ICam* camera, bool noVerify, uint32_t bank, const uint8_t* data, uint32_t length,
                          uint32_t address, uint32_t blockSize);
