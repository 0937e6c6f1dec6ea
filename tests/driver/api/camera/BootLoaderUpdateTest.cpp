// Firmware updates of a camera that takes its firmware only in its boot loader, and of the dedicated
// updater device: what ends up in the simulated flash, and the way there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "SimulatedHandle.h"
#include "driver/api/camera/FirmwareUpdate.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/ModelTable.h"
#include "driver/device/FirmwarePackage.h"
#include "platform/registry/Utf16Text.h"

namespace {

constexpr uint16_t kBootLoaderRowPid = 0x7F35;
constexpr uint16_t kUpdaterPid = 0x158E;
constexpr uint64_t kBootLoaderFirmwareBit = uint64_t{1} << 58;
constexpr uint32_t kBootFirmwareBytes = 1300;  // two whole 512-byte blocks and a padded third

// A ZG410 that takes new firmware only through its boot loader.
uint16_t BootLoaderRow() {
    if (!ModelTable::Instance().Find(kVendorFamily, kBootLoaderRowPid)) {
        RegisterCameraClasses();
        const ModelEntry* plain = ModelTable::Instance().Find(kVendorFamily, 0x14C8);
        ModelInfo row = plain->info;
        row.name = u"ZG410 boot loader update (test)";
        row.pid[0] = kBootLoaderRowPid;
        row.pid[1] = 0;
        row.flag |= kBootLoaderFirmwareBit;
        EXPECT_TRUE(ModelTable::Instance().Register(row, plain->factory));
    }
    return kBootLoaderRowPid;
}

// A package of `lines` and an image area of `bytes` bytes, written to the test's folder; the image area in
// `image`.
std::u16string WritePackage(const char* name, const std::string& lines, uint32_t bytes,
                            std::vector<uint8_t>& image) {
    image.resize(bytes);
    for (uint32_t i = 0; i < bytes; ++i)
        image[i] = static_cast<uint8_t>(i * 13 + 5);
    const std::vector<uint8_t> file = BuildFirmwarePackage(lines, image);
    const std::string path = std::string(TEST_BINARY_DIR) + "/" + name;
    FILE* out = std::fopen(path.c_str(), "wb");
    EXPECT_NE(out, nullptr);
    if (out) {
        std::fwrite(file.data(), 1, file.size(), out);
        std::fclose(out);
    }
    return registry::Utf8ToUtf16(path);
}

// A firmware-only package for every model.
std::u16string FirmwareOnlyPackage(const char* name, uint32_t bytes, std::vector<uint8_t>& image) {
    return WritePackage(name, "MODEL *\nFIRMWARE 1.2.3 0 " + std::to_string(bytes) + "\n", bytes, image);
}

// Requests that change the program flash, or switch to the boot loader to do so.
bool TouchesFlash(const sim::SimRequest& r) {
    return r.request == 0x33 || r.request == 0x31 || r.request == 0xA0 || r.request == 0x83;
}

void RecordUpdateProgress(uint32_t percent, void* context) {
    static_cast<std::vector<uint32_t>*>(context)->push_back(percent);
}

void ExpectProgressShape(const std::vector<uint32_t>& reports) {
    ASSERT_GE(reports.size(), 4u);
    EXPECT_EQ(reports[0], 10u);
    EXPECT_EQ(reports[1], 78u);
    EXPECT_EQ(reports.back(), 100u);
    for (size_t i = 1; i < reports.size(); ++i)
        EXPECT_GE(reports[i], reports[i - 1]);
}

}  // namespace

// The camera re-enumerates as the boot loader, takes the firmware in 512-byte blocks there and comes back
// as itself; the handle the update opened on the boot loader is closed again.
TEST(BootLoaderUpdate, FirmwareGoesThroughTheBootLoaderOnTheCamerasPort) {
    SimulatedHandle camera(BootLoaderRow());
    ASSERT_NE(camera.handle(), nullptr);
    const std::u16string id = MakeUsbDevicePath(camera.device().info());
    camera.Close();
    std::vector<uint8_t> image;
    const std::u16string package = FirmwareOnlyPackage("boot_update.pkg", kBootFirmwareBytes, image);
    camera.device().clearJournal();
    std::vector<uint32_t> reports;
    EXPECT_EQ(UpdateFirmwareHelper(id, package, RecordUpdateProgress, &reports), 0);
    ExpectProgressShape(reports);

    EXPECT_FALSE(camera.device().inBootLoader());
    const std::vector<uint8_t> flash = camera.device().flash(255);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.begin()));
    EXPECT_EQ(flash[kBootFirmwareBytes], 0xFF) << "the last block padded";
    std::vector<uint16_t> blockValues;
    bool entered = false, left = false;
    for (const sim::SimRequest& r : camera.device().requests()) {
        if (r.in) continue;
        if (r.request == 0x83 && r.value == 0) entered = true;
        if (r.request == 0xE0) left = true;
        if (r.request == 0xA0) {
            EXPECT_EQ(r.length, 512u);
            blockValues.push_back(r.value);
        }
        EXPECT_NE(r.request, 0x31) << "no block went to the camera itself";
    }
    EXPECT_TRUE(entered);
    EXPECT_TRUE(left);
    EXPECT_EQ(blockValues, (std::vector<uint16_t>{0x8000, 0x8200, 0x8400}));
    // The camera opens as itself again.
    ICam* again = OpenUsb(id, u"");
    ASSERT_NE(again, nullptr);
    again->Close();
}

// The dedicated updater is identified by its chip id and written like a camera: 4096-byte blocks,
// verified, with the progress of a firmware-only package.
TEST(BootLoaderUpdate, TheUpdaterDeviceTakesAFirmwareOnlyPackage) {
    SimulatedHandle updater(kUpdaterPid);
    ICam* h = updater.handle();
    ASSERT_NE(h, nullptr);
    char fpga[64] = {};
    EXPECT_GE(updater.camera().get_FpgaVersion(fpga), 0);
    EXPECT_STREQ(fpga, "1.7") << "read from 0xFE00";
    const std::u16string id = MakeUsbDevicePath(updater.device().info());
    updater.Close();
    std::vector<uint8_t> image;
    const std::u16string package = FirmwareOnlyPackage("updater_update.pkg", 9000, image);
    std::vector<uint32_t> reports;
    EXPECT_EQ(UpdateFirmwareHelper(id, package, RecordUpdateProgress, &reports), 0);
    ExpectProgressShape(reports);
    const std::vector<uint8_t> flash = updater.device().flash(255);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.begin()));
}

// Images that outgrow the camera's 4 MiB flash are refused before the flash is erased or written.
TEST(UpdateSafety, ImagesTooBigForTheFlashTouchNothing) {
    constexpr uint32_t kBeyondFlash = 9u << 20;
    SimulatedHandle camera(0x1625);
    ASSERT_NE(camera.handle(), nullptr);
    const std::u16string id = MakeUsbDevicePath(camera.device().info());
    camera.Close();
    const std::string size = std::to_string(kBeyondFlash);
    for (const std::string& lines :
         {"MODEL *\nFIRMWARE 1.2.3 0 " + size + "\n", "MODEL *\nSENSOR 0 " + size + "\n"}) {
        std::vector<uint8_t> image;
        const std::u16string package = WritePackage("too_big.pkg", lines, kBeyondFlash, image);
        camera.device().clearJournal();
        EXPECT_EQ(UpdateFirmwareHelper(id, package, nullptr, nullptr), E_INVALIDARG) << lines;
        const std::vector<sim::SimRequest> requests = camera.device().requests();
        EXPECT_TRUE(std::none_of(requests.begin(), requests.end(), TouchesFlash)) << lines;
        EXPECT_TRUE(camera.device().firmwareWhole());
    }
}

// Unplugged while its firmware is written, the camera comes back as its boot loader; the next update of the
// camera's id finishes there, with the camera's model, and the camera runs the whole image.
TEST(UpdateSafety, AnUpdateCutByAnUnplugIsFinishedThroughTheBootLoader) {
    constexpr uint32_t kImageBytes = 70000;
    SimulatedHandle camera(0x1625);
    ASSERT_NE(camera.handle(), nullptr);
    const std::u16string id = MakeUsbDevicePath(camera.device().info());
    camera.Close();
    std::vector<uint8_t> image;
    const std::u16string package =
        WritePackage("cut_update.pkg", "MODEL ZC620\nFIRMWARE 1.2.3 0 " + std::to_string(kImageBytes) + "\n",
                     kImageBytes, image);
    // The first report past the shares of the missing sensor and FPGA images follows the first erase.
    struct Cut {
        sim::SimDevice* device;
        bool done = false;
    } cut{&camera.device()};
    const auto unplugOnErase = [](uint32_t percent, void* context) {
        auto& c = *static_cast<Cut*>(context);
        if (percent > 78 && !c.done) {
            c.device->unplug();
            c.done = true;
        }
    };
    EXPECT_LT(UpdateFirmwareHelper(id, package, unplugOnErase, &cut), 0);
    ASSERT_TRUE(cut.done);
    camera.device().replug();
    EXPECT_TRUE(camera.device().inBootLoader());
    // The port holds the boot loader: the camera's id opens no device.
    ICam* none = OpenUsb(id, u"");
    int32_t status = 0;
    if (none) {
        EXPECT_EQ(none->get_Option(ZENVOYCAM_OPTION_OPEN_RESULT, &status), S_OK);
        none->Close();
    }
    EXPECT_LT(status, 0);

    EXPECT_EQ(UpdateFirmwareHelper(id, package, nullptr, nullptr), 0);
    EXPECT_FALSE(camera.device().inBootLoader());
    EXPECT_TRUE(camera.device().firmwareWhole());
    const std::vector<uint8_t> flash = camera.device().flash(255);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.begin()));
    ICam* again = OpenUsb(id, u"");
    ASSERT_NE(again, nullptr);
    again->Close();
}
