// The I/O settings a camera gives its device at open, in order, as the simulated device receives them; and
// a setting the device refused is not kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "SimulatedHandle.h"
#include "driver/core/CfgStore.h"
#include "driver/core/HResult.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/ModelTable.h"
#include "platform/registry/Utf16Text.h"
#include "platform/usb/IoLineRequests.h"
#include "platform/usb/UsbError.h"

namespace {

constexpr uint16_t kIoLinesPid = 0x7F3A;
constexpr uint32_t kLines = 4;
constexpr uint32_t kTriggerSource = 14;
constexpr uint32_t kDebouncer = 12;
constexpr uint32_t kBurst = 18;
constexpr uint32_t kWriteSettingsNow = static_cast<uint32_t>(-1);

// Kept write codes in table order; the camera-wide ones reach line 0 only.
const uint32_t kKeptCodes[] = {4, 6, 8, 10, 12, 16, 18, 20, 22, 30, 32, 34, 36, 38, 40, 48, 50, 52, 54, 56};
const uint32_t kCameraWide[] = {10, 18, 20, 22, 30, 48, 52, 54, 56};

uint16_t IoLinesRow() {
    if (!ModelTable::Instance().Find(kVendorFamily, kIoLinesPid)) {
        RegisterCameraClasses();
        ModelInfo row = ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info;
        row.name = u"ZG410 with I/O lines (test)";
        row.code = "ZG410IO";
        row.pid[0] = kIoLinesPid;
        row.pid[1] = 0;
        row.ioctrol = kLines;
        EXPECT_TRUE(ModelTable::Instance().Register(row, nullptr));
    }
    return kIoLinesPid;
}

using IoWrite = std::tuple<uint32_t, uint32_t, uint32_t>;  // line, code, value

std::vector<IoWrite> IoWrites(const sim::SimDevice& device) {
    std::vector<IoWrite> writes;
    for (const sim::SimRequest& r : device.requests()) {
        if (r.in || r.request != usb::kRequestIoWrite || r.data.size() < usb::kIoValueBytes) continue;
        const uint32_t value = r.data[0] | (r.data[1] << 8) | (r.data[2] << 16) | (uint32_t{r.data[3]} << 24);
        writes.emplace_back(r.index, r.value, value);
    }
    return writes;
}

bool CameraWide(uint32_t code) {
    for (uint32_t wide : kCameraWide)
        if (wide == code) return true;
    return false;
}

}  // namespace

// Stored settings come back at the next open: line 0's trigger source first (5 when none is stored), then
// every kept row per line, camera-wide rows on line 0 only, each value clamped to its row.
TEST(IoLines, NextOpenGivesTheDeviceEveryStoredSettingInOrder) {
    const std::string ini = std::string(TEST_BINARY_DIR) + "/io_lines_replay.ini";
    std::filesystem::remove(ini);
    const std::u16string args = u"ini=" + registry::Utf8ToUtf16(ini);
    {
        SimulatedHandle camera(IoLinesRow(), {}, args);
        ICam* h = camera.handle();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->IoControl(2, kDebouncer, 500, nullptr), S_OK);
        EXPECT_EQ(h->IoControl(0, kBurst, 7, nullptr), S_OK);
        EXPECT_EQ(h->put_Option(ZENVOYCAM_OPTION_DUMP_CFG, static_cast<int32_t>(kWriteSettingsNow)), S_OK);
        camera.camera().settings->PutInt("Io1x12", 30000);
        EXPECT_EQ(h->put_Option(ZENVOYCAM_OPTION_DUMP_CFG, static_cast<int32_t>(kWriteSettingsNow)), S_OK);
    }
    SimulatedHandle camera(IoLinesRow(), {}, args);
    ASSERT_NE(camera.handle(), nullptr);
    std::vector<IoWrite> expected{{0, kTriggerSource, 5}};
    for (uint32_t line = 0; line < kLines; ++line) {
        for (uint32_t code : kKeptCodes) {
            if (line != 0 && CameraWide(code)) continue;
            uint32_t value = code == kBurst || code == 22 ? 1 : 0;
            if (line == 0 && code == kBurst) value = 7;
            if (line == 2 && code == kDebouncer) value = 500;
            if (line == 1 && code == kDebouncer) value = 20000;
            expected.emplace_back(line, code, value);
        }
    }
    EXPECT_EQ(IoWrites(camera.device()), expected);
}

// A write the device refuses is not stored; the setting kept before stays.
TEST(IoLines, SettingTheDeviceRefusedIsNotKept) {
    const std::string ini = std::string(TEST_BINARY_DIR) + "/io_lines_refused.ini";
    std::filesystem::remove(ini);
    SimulatedHandle camera(IoLinesRow(), {}, u"ini=" + registry::Utf8ToUtf16(ini));
    ICam* h = camera.handle();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->IoControl(0, kDebouncer, 300, nullptr), S_OK);
    // The transport tries a request twice.
    camera.device().injectControlErrors(2, usb::kErrDeviceFailure);
    EXPECT_LT(h->IoControl(0, kDebouncer, 400, nullptr), 0);
    EXPECT_EQ(camera.camera().settings->GetInt("Io0x12", -1), 300);
    int32_t read = -1;
    ASSERT_EQ(h->IoControl(0, kDebouncer - 1, 0, &read), S_OK);
    EXPECT_EQ(read, 300);
}
