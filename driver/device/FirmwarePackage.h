// Firmware package files: a digest, then a scrambled payload of a descriptor text and up to three images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FirmwarePackage {
    std::vector<uint8_t> payload;  // descrambled
    std::vector<std::string> models;
    uint32_t hwMin[2] = {};
    uint32_t hwMax[2] = {};
    uint32_t firmwareVersion[4] = {};
    uint32_t firmwareOffset = 0;
    uint32_t firmwareSize = 0;  // 0: no firmware image
    uint32_t fpgaVersion[2] = {};
    uint32_t fpgaOffset = 0;
    uint32_t fpgaSize = 0;
    uint8_t mpfSpi = 0;
    uint8_t gige = 0;
    uint8_t iic = 0;
    uint8_t spi = 0;
    uint32_t sensorOffset = 0;
    uint32_t sensorSize = 0;

    // The image at `offset` of the image area (payload offset 1024).
    const uint8_t* Image(uint32_t offset) const { return payload.data() + kDescriptorArea + offset; }

    static constexpr uint32_t kDescriptorArea = 1024;
    // An image spans at most the 256 erase sectors of 64 KiB an update can name.
    static constexpr uint32_t kFlashSector = 65536;
    static constexpr uint32_t kImageMaximum = 256 * kFlashSector;
};

// Reads, checks (a regular file of at most a package's size, its digest) and descrambles a package file, then
// parses its descriptor; false on any failure.
bool LoadFirmwarePackage(const std::u16string& path, FirmwarePackage& package);
// Parses the descriptor at the start of the payload; `length` bounds the image positions.
bool ParseFirmwarePackage(FirmwarePackage& package, const uint8_t* text, size_t length);
// The position-keyed scramble; applying it twice restores the bytes.
void ScrambleFirmwarePayload(uint8_t* bytes, size_t length);
// The bytes of a package file for a descriptor text and an image area (the package tool's half).
std::vector<uint8_t> BuildFirmwarePackage(const std::string& descriptor, const std::vector<uint8_t>& images);
