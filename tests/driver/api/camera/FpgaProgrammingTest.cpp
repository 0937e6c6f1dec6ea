// Programming the FPGA through its serial port on the simulated ZC620: image checks, design streaming with
// progress, a status error while streaming, and the same engine reached by a firmware package.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "SimulatedHandle.h"
#include "driver/api/camera/CamInterfaces.h"
#include "driver/api/camera/FirmwareUpdate.h"
#include "driver/device/FirmwarePackage.h"
#include "platform/registry/Utf16Text.h"

namespace {

constexpr uint16_t kZc620Pid = 0x1625;
constexpr int32_t kPollTimeout = static_cast<int32_t>(0x8001011F);
constexpr uint32_t kFirstComponentFrames = 200;
constexpr uint32_t kSecondComponentFrames = 3;

void PutLe(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A "G5M-" programming image for the simulated FPGA: two design components of 200 and 3 frames.
std::vector<uint8_t> ProgrammingImage() {
    constexpr uint32_t kHeader = 64, kSizes = 100, kDesign = 128;
    const uint32_t frames = kFirstComponentFrames + kSecondComponentFrames;
    const uint32_t length = kDesign + frames * 16 + 2;
    std::vector<uint8_t> image(length, 0);
    std::copy_n("G5M-", 4, image.begin());
    image[24] = kHeader;
    PutLe(image, 25, length, 4);
    PutLe(image, 37, 0x0F8101CF, 4);
    PutLe(image, 41, 0xFFFFFFFF, 4);
    PutLe(image, 55, 2, 2);
    image[kHeader - 1] = 2;
    image[kHeader] = 5;
    PutLe(image, kHeader + 1, kSizes, 4);
    image[kHeader + 9] = 8;
    PutLe(image, kHeader + 10, kDesign, 4);
    PutLe(image, kSizes, kFirstComponentFrames | kSecondComponentFrames << 22, 4);
    PutLe(image, kSizes + 4, kSecondComponentFrames >> 10, 2);
    for (uint32_t i = kDesign; i + 2 < length; ++i)
        image[i] = static_cast<uint8_t>(i * 5);
    uint16_t crc = 0;
    for (uint32_t i = 0; i + 2 < length; ++i) {
        crc ^= image[i];
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0x8408) : static_cast<uint16_t>(crc >> 1);
    }
    PutLe(image, length - 2, crc, 2);
    return image;
}

void RecordFpgaProgress(uint32_t percent, void* context) {
    static_cast<std::vector<uint32_t>*>(context)->push_back(percent);
}

// True when the last switch of the serial-programming mode left it.
bool LeftProgrammingMode(const sim::SimDevice& device) {
    int last = -1;
    for (const sim::SimRequest& r : device.requests())
        if (!r.in && r.request == 0x35) last = r.index;
    return last == 0;
}

IUpdate* UpdateOf(ICam* h) {
    void* out = nullptr;
    EXPECT_EQ(h->QueryInterface(Iid::Update.data(), &out), 0);
    return static_cast<IUpdate*>(out);
}

}  // namespace

TEST(FpgaProgramming, DesignStreamsWithProgressAndBadImagesSendNoData) {
    SimulatedHandle camera(kZc620Pid);
    ASSERT_NE(camera.handle(), nullptr);
    IUpdate* update = UpdateOf(camera.handle());
    ASSERT_NE(update, nullptr);
    const std::vector<uint8_t> image = ProgrammingImage();

    std::vector<uint32_t> reports;
    EXPECT_EQ(update->UpdateProgram(4, image.data(), static_cast<uint32_t>(image.size()), RecordFpgaProgress,
                                    &reports),
              0);
    EXPECT_EQ(camera.device().fpgaFramesReceived(), kFirstComponentFrames + kSecondComponentFrames);
    std::vector<uint32_t> expected;
    for (uint32_t p = 1; p <= 99; ++p)
        expected.push_back(p);
    expected.insert(expected.end(), {33, 66, 99});
    EXPECT_EQ(reports, expected);
    EXPECT_TRUE(LeftProgrammingMode(camera.device()));

    struct BadImage {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t given;
    };
    std::vector<uint8_t> lastByte = image;
    lastByte.back() ^= 1;
    std::vector<uint8_t> longer = image;
    PutLe(longer, 25, static_cast<uint32_t>(image.size()) + 16, 4);
    std::vector<uint8_t> wrongPart = image;
    PutLe(wrongPart, 37, 0x0F8201CF, 4);
    const BadImage bad[] = {
        {"changed last byte", lastByte, static_cast<uint32_t>(image.size())},
        {"stated length past the image", longer, static_cast<uint32_t>(image.size())},
        {"image cut short", image, static_cast<uint32_t>(image.size()) - 20},
        {"another device's image", wrongPart, static_cast<uint32_t>(image.size())},
    };
    for (const BadImage& b : bad) {
        SCOPED_TRACE(b.what);
        const uint32_t before = camera.device().fpgaFramesReceived();
        EXPECT_EQ(update->UpdateProgram(4, b.bytes.data(), b.given, nullptr, nullptr), E_FAIL);
        EXPECT_EQ(camera.device().fpgaFramesReceived(), before);
        EXPECT_TRUE(LeftProgrammingMode(camera.device()));
    }
    EXPECT_EQ(update->UpdateProgram(9, image.data(), static_cast<uint32_t>(image.size()), nullptr, nullptr),
              E_FAIL);

    camera.device().failFpgaStatusAfter(camera.device().fpgaFramesReceived() + 50);
    EXPECT_EQ(update->UpdateProgram(4, image.data(), static_cast<uint32_t>(image.size()), nullptr, nullptr),
              kPollTimeout);
}

// A package whose FPGA image is programmed through the serial port: the engine's percentages reach the
// caller; a programming image with a changed last byte (inside an intact package) fails with E_FAIL.
TEST(FpgaProgramming, PackagesWithASerialFpgaImage) {
    SimulatedHandle camera(kZc620Pid);
    ASSERT_NE(camera.handle(), nullptr);
    const std::u16string id = MakeUsbDevicePath(camera.device().info());
    camera.Close();
    const std::vector<uint8_t> image = ProgrammingImage();
    std::vector<uint8_t> damaged = image;
    damaged.back() ^= 0x80;
    for (const auto& [name, bytes, result] :
         {std::tuple{"fpga_spi.pkg", image, 0}, std::tuple{"fpga_spi_bad.pkg", damaged, int32_t{E_FAIL}}}) {
        SCOPED_TRACE(name);
        const std::string descriptor = "MPFSPI 1\nMODEL *\nFPGA 1.0 0 " + std::to_string(bytes.size()) + "\n";
        const std::vector<uint8_t> file = BuildFirmwarePackage(descriptor, bytes);
        const std::string path = std::string(TEST_BINARY_DIR) + "/" + name;
        FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(file.data(), 1, file.size(), out);
        std::fclose(out);
        std::vector<uint32_t> reports;
        EXPECT_EQ(UpdateFirmwareHelper(id, registry::Utf8ToUtf16(path), RecordFpgaProgress, &reports),
                  result);
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.front(), 10u);
        if (result == 0) {
            EXPECT_NE(std::find(reports.begin(), reports.end(), 99u), reports.end());
            EXPECT_EQ(reports.back(), 100u);
        }
    }
}
