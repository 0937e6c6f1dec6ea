// Writes a firmware package file for the update tests: fwpack OUT IMAGE_BYTES LINE... builds a package
// whose descriptor is the given lines and whose image area holds IMAGE_BYTES bytes of a fixed pattern.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/device/FirmwarePackage.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUT IMAGE_BYTES LINE...\n", argv[0]);
        return 2;
    }
    std::string descriptor;
    for (int i = 3; i < argc; ++i)
        descriptor += std::string(argv[i]) + "\n";
    std::vector<uint8_t> images(std::strtoul(argv[2], nullptr, 10));
    for (size_t i = 0; i < images.size(); ++i)
        images[i] = static_cast<uint8_t>(i * 7 + 3);
    const std::vector<uint8_t> file = BuildFirmwarePackage(descriptor, images);
    FILE* out = std::fopen(argv[1], "wb");
    if (!out) return 1;
    const bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && ok ? 0 : 1;
}
