// Hardware binning through the camera's entry points: the plain ZG410 has none; the ZG410 with I/O lines
// lists 1x1 and 2x2 by averaging or adding, and 2x2 makes the simulated sensor send half-size frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SimulatedHandle.h"
#include "driver/core/HResult.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/ModelTable.h"
#include "platform/registry/Utf16Text.h"

namespace {

constexpr uint16_t kHwBinPlainPid = 0x14C8;
constexpr uint16_t kBinningPid = 0x7F3D;
constexpr uint32_t kHwBinLines = 4;
constexpr int32_t kHwBinWidth = 128, kHwBinHeight = 100;
const ResolutionRow kHwBinFrames[] = {{kHwBinWidth, kHwBinHeight, 30, 1, 1}};

// A small ZG410 whose device class is the one with I/O lines, which bins in hardware.
uint16_t BinningRow() {
    if (!ModelTable::Instance().Find(kVendorFamily, kBinningPid)) {
        RegisterCameraClasses();
        ModelInfo row = ModelTable::Instance().Find(kVendorFamily, kHwBinPlainPid)->info;
        row.name = u"ZG410 binning in hardware (test)";
        row.code = "ZG410IO";
        row.pid[0] = kBinningPid;
        row.pid[1] = 0;
        row.ioctrol = kHwBinLines;
        row.resTable = kHwBinFrames;
        row.previewCount = 1;
        row.stillCount = 0;
        EXPECT_TRUE(ModelTable::Instance().Register(row, nullptr));
    }
    return kBinningPid;
}

void IgnoreHwBinEvent(uint32_t, void*) {}

std::string CurrentHwBin(ICam* h) {
    const char* value = nullptr;
    const char* method = nullptr;
    if (h->get_Binning(&value, &method) != S_OK) return "none";
    return std::string(value) + " " + method;
}

// The size of the next frame the camera delivers.
std::pair<uint32_t, uint32_t> PulledHwBinSize(ICam* h) {
    std::vector<uint8_t> pixels(size_t{kHwBinWidth} * kHwBinHeight * 3 + 4 * kHwBinHeight);
    ZenvoycamFrameInfoV4 info{};
    h->Flush();
    EXPECT_EQ(h->PullImageExt(5000, pixels.data(), 24, 0, &info), S_OK);
    return {info.width, info.height};
}

void StartHwBinPull(ICam* h) {
    ASSERT_EQ(h->Start(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, IgnoreHwBinEvent,
                       nullptr, nullptr, nullptr, 0),
              S_OK);
}

}  // namespace

TEST(HardwareBinning, ThePlainZg410HasNone) {
    SimulatedHandle camera(kHwBinPlainPid);
    ICam* h = camera.handle();
    ASSERT_NE(h, nullptr);
    const char* text = nullptr;
    EXPECT_EQ(h->get_BinningNumber(), 0);
    EXPECT_EQ(h->get_BinningValue(0, &text), E_NOTIMPL);
    EXPECT_EQ(h->get_BinningMethod(0, &text), E_NOTIMPL);
    EXPECT_EQ(h->get_Binning(&text, &text), E_NOTIMPL);
    EXPECT_EQ(h->put_Binning("2x2", nullptr), E_NOTIMPL);
}

// The lists in order, their ends refused; texts that are not listed change nothing; a method changed while
// the value change is refused stays.
TEST(HardwareBinning, TheDeviceListsAndRefusals) {
    SimulatedHandle camera(BinningRow());
    ICam* h = camera.handle();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->get_BinningNumber(), 2);
    const char* text = nullptr;
    const char* const values[] = {"1x1", "2x2"};
    const char* const methods[] = {"Average", "Add"};
    for (uint32_t i = 0; i < 2; ++i) {
        ASSERT_EQ(h->get_BinningValue(i, &text), S_OK);
        EXPECT_STREQ(text, values[i]);
        ASSERT_EQ(h->get_BinningMethod(i, &text), S_OK);
        EXPECT_STREQ(text, methods[i]);
    }
    EXPECT_EQ(h->get_BinningValue(2, &text), E_INVALIDARG);
    EXPECT_EQ(h->get_BinningMethod(2, &text), E_INVALIDARG);
    EXPECT_EQ(h->get_BinningValue(0, nullptr), E_POINTER);
    EXPECT_EQ(CurrentHwBin(h), "1x1 Average");

    struct Case {
        const char* value;
        const char* method;
        int32_t result;
    } cases[] = {
        {"3x3", nullptr, E_INVALIDARG},  {"9x9", nullptr, E_INVALIDARG},  {"0x0", nullptr, E_INVALIDARG},
        {"2x2 ", nullptr, E_INVALIDARG}, {nullptr, "Skip", E_INVALIDARG}, {"2x2", "Sum", E_INVALIDARG},
        {nullptr, nullptr, S_FALSE},     {"1x1", "Average", S_FALSE},     {"", "", S_FALSE}};
    for (const Case& c : cases) {
        EXPECT_EQ(h->put_Binning(c.value, c.method), c.result) << (c.value ? c.value : "null");
        EXPECT_EQ(CurrentHwBin(h), "1x1 Average") << (c.value ? c.value : "null");
    }
    int32_t w = 0, hg = 0;
    ASSERT_EQ(h->get_FinalSize(&w, &hg), S_OK);
    EXPECT_EQ(w, kHwBinWidth);
    EXPECT_EQ(hg, kHwBinHeight);

    StartHwBinPull(h);
    EXPECT_EQ(h->put_Binning("2x2", "Add"), E_UNEXPECTED);
    EXPECT_EQ(CurrentHwBin(h), "1x1 Add") << "the method is taken, the value waits for a stopped camera";
    h->Stop(0);
}

// 2x2 halves every size the camera reports and the frames the simulated sensor sends, while the
// resolution stays the sensor's; 1x1 brings the whole frame back.
TEST(HardwareBinning, TwoByTwoHalvesTheFrames) {
    const std::string ini = std::string(TEST_BINARY_DIR) + "/hardware_binning.ini";
    std::filesystem::remove(ini);
    SimulatedHandle camera(BinningRow(), {}, u"ini=" + registry::Utf8ToUtf16(ini));
    ICam* h = camera.handle();
    ASSERT_NE(h, nullptr);
    float pixelX = 0, pixelY = 0;
    ASSERT_EQ(h->get_PixelSize(0, &pixelX, &pixelY), S_OK);
    ASSERT_EQ(h->put_Binning("2x2", "Average"), S_OK);
    EXPECT_EQ(CurrentHwBin(h), "2x2 Average");
    int32_t w = 0, hg = 0;
    ASSERT_EQ(h->get_FinalSize(&w, &hg), S_OK);
    EXPECT_EQ(w, kHwBinWidth / 2);
    EXPECT_EQ(hg, kHwBinHeight / 2);
    ASSERT_EQ(h->get_Size(&w, &hg), S_OK);
    EXPECT_EQ(w, kHwBinWidth);
    float binnedX = 0, binnedY = 0;
    ASSERT_EQ(h->get_PixelSize(0, &binnedX, &binnedY), S_OK);
    EXPECT_FLOAT_EQ(binnedX, 2 * pixelX);
    EXPECT_FLOAT_EQ(binnedY, 2 * pixelY);
    // A region is checked against the binned frame, and belongs to the binning it was set in.
    EXPECT_EQ(h->put_Roi(0, 0, 80, 40), E_INVALIDARG);
    ASSERT_EQ(h->put_Roi(0, 0, 64, 32), S_OK);
    int32_t regionHeight = 0;
    ASSERT_EQ(h->get_FinalSize(&w, &regionHeight), S_OK);
    ASSERT_LT(regionHeight, kHwBinHeight / 2);
    ASSERT_EQ(h->put_Binning("1x1", nullptr), S_OK);
    ASSERT_EQ(h->get_FinalSize(&w, &hg), S_OK);
    EXPECT_EQ(hg, kHwBinHeight);
    ASSERT_EQ(h->put_Binning("2x2", nullptr), S_OK);
    ASSERT_EQ(h->get_FinalSize(&w, &hg), S_OK);
    EXPECT_EQ(hg, regionHeight);
    ASSERT_EQ(h->put_Roi(0, 0, 0, 0), S_OK);

    StartHwBinPull(h);
    auto size = PulledHwBinSize(h);
    EXPECT_EQ(size.first, uint32_t{kHwBinWidth / 2});
    EXPECT_EQ(size.second, uint32_t{kHwBinHeight / 2});
    h->Stop(0);

    ASSERT_EQ(h->put_Binning("1x1", nullptr), S_OK);
    StartHwBinPull(h);
    size = PulledHwBinSize(h);
    EXPECT_EQ(size.first, uint32_t{kHwBinWidth});
    EXPECT_EQ(size.second, uint32_t{kHwBinHeight});
    h->Stop(0);
}
