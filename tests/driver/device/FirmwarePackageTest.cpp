// Firmware package files: the descriptor language, the digest and the bounds of the images.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/device/FirmwarePackage.h"

namespace {

// Parses `descriptor` as the text of a payload with `images` image bytes after the descriptor area.
bool ParseDescriptor(const std::string& descriptor, size_t images, FirmwarePackage& p) {
    // Zero bytes follow the descriptor text up to the end of its area. The copy below checks no
    // length, so the text has to fit in the vector.
    std::vector<uint8_t> payload(FirmwarePackage::kDescriptorArea + images, 0);
    std::memcpy(payload.data(), descriptor.data(), descriptor.size());
    // Resetting first means that sizes read after a refusal come from this call and not from an
    // earlier one.
    p = FirmwarePackage{};
    return ParseFirmwarePackage(p, payload.data(), payload.size());
}

// The stream is a temporary, closed at the end of its statement, so the file is complete when the
// path is returned. Opening truncates: a shorter file under a reused name keeps no tail of the
// longer one.
std::filesystem::path WritePackage(const std::string& name, const std::vector<uint8_t>& bytes) {
    const auto path = std::filesystem::path(TEST_BINARY_DIR) / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST(FirmwarePackage, DescriptorLines) {
    struct Case {
        const char* text;
        bool accepted;
        uint32_t firmwareSize, fpgaSize, sensorSize;
    };
    // With 1000 image bytes the payload is 2024 long, so offset 0 and size 1001 ends at 2025, one
    // too far. Offset 4294967295 plus size 2 wraps to 1 in 32 bits and would seem to fit. A bad
    // FPGA version drops just that line, while a package left with no image at all is refused.
    const Case cases[] = {
        {"MODEL:ZC620\nFIRMWARE\t1.2.3 0 100\n", true, 100, 0, 0},
        {"model ZC620\nFirmware 1.2.3.4 0 100\n", true, 100, 0, 0},
        {"MODEL ZC620\n", false, 0, 0, 0},
        {"MODEL ZC620\nSENSOR 0 10\n", true, 0, 0, 10},
        {"MODEL ZC620\nFIRMWARE 1.2.3 0 100 7\n", false, 0, 0, 0},
        {"MODEL ZC620\nSENSOR 0 1x\n", false, 0, 0, 0},
        {"MODEL ZC620\nFIRMWARE 1.2.3 0 100\nFPGA 1.x 0 10\n", true, 100, 0, 0},
        {"MODEL ZC620\nFIRMWARE 1.2.3 0 100\nFPGA 2.1 100 50\n", true, 100, 50, 0},
        // 1024 + offset + size beyond the payload, also when the sum would wrap.
        {"MODEL ZC620\nFIRMWARE 1.2.3 0 1001\n", false, 0, 0, 0},
        {"MODEL ZC620\nFIRMWARE 1.2.3 4294967295 2\n", false, 0, 0, 0},
        {"\n\n\nMODEL *\n\nSENSOR 0 10\n", true, 0, 0, 10},
    };
    for (const Case& c : cases) {
        FirmwarePackage p;
        EXPECT_EQ(ParseDescriptor(c.text, 1000, p), c.accepted) << c.text;
        EXPECT_EQ(p.firmwareSize, c.firmwareSize) << c.text;
        EXPECT_EQ(p.fpgaSize, c.fpgaSize) << c.text;
        EXPECT_EQ(p.sensorSize, c.sensorSize) << c.text;
    }
    FirmwarePackage p;
    // A missing fourth version part reads as 0, and hwMax comes from the second version of the
    // HARDWARE line. Keywords match in lower case too, as spi shows; the value 11 is not taken as
    // 1, so iic stays 0.
    ASSERT_TRUE(ParseDescriptor("MODEL A B\nFIRMWARE 1.2.3 0 10\nHARDWARE 1.2 3.4\nspi 1\nIIC 11\n", 100, p));
    EXPECT_EQ(p.models, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(p.firmwareVersion[2], 3u);
    EXPECT_EQ(p.firmwareVersion[3], 0u);
    EXPECT_EQ(p.hwMax[1], 4u);
    EXPECT_EQ(p.spi, 1);
    EXPECT_EQ(p.iic, 0);
}

TEST(FirmwarePackage, FileDigestAndLength) {
    std::vector<uint8_t> images(300);
    for (size_t i = 0; i < images.size(); ++i)
        images[i] = static_cast<uint8_t>(i);
    const std::vector<uint8_t> file = BuildFirmwarePackage("MODEL *\nFIRMWARE 1.0.0 0 300\n", images);
    FirmwarePackage p;
    ASSERT_TRUE(LoadFirmwarePackage(WritePackage("fw_good.pkg", file).u16string(), p));
    EXPECT_EQ(std::vector<uint8_t>(p.Image(0), p.Image(0) + 300), images);

    // Any changed byte, a cut file, one of 1040 bytes or a missing one: refused, nothing kept.
    for (size_t at : {size_t{3}, size_t{20}, file.size() - 1}) {
        std::vector<uint8_t> damaged = file;
        // Flipping the lowest bit is the smallest possible change, tried near the front, a little
        // further in and on the last byte.
        damaged[at] ^= 1;
        EXPECT_FALSE(LoadFirmwarePackage(WritePackage("fw_damaged.pkg", damaged).u16string(), p)) << at;
    }
    for (size_t length : {size_t{0}, size_t{16}, size_t{1040}, file.size() - 1}) {
        const std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(LoadFirmwarePackage(WritePackage("fw_cut.pkg", cut).u16string(), p)) << length;
        // An empty payload is demanded for lengths up to 1040; the longer cut is judged by the
        // refusal alone.
        EXPECT_TRUE(p.payload.empty() || length > 1040);
    }
    EXPECT_FALSE(LoadFirmwarePackage(u"/nonexistent/fw.pkg", p));

    // 1041 bytes with a matching digest are read.
    const std::vector<uint8_t> smallest = BuildFirmwarePackage("MODEL *\nSENSOR 0 1\n", {7});
    // That is 16 bytes, the 1024 of the descriptor area and one image byte, so 1040 above is the
    // longest file without an image.
    ASSERT_EQ(smallest.size(), 1041u);
    EXPECT_TRUE(LoadFirmwarePackage(WritePackage("fw_small.pkg", smallest).u16string(), p));
}

}  // namespace
