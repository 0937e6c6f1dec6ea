// Region, option and still-size behaviour on camera rows of the tests' own: a small frame counted from the
// bottom, an 8-bit model, a model with still resolutions; the device's own pixel formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SimulatedHandle.h"
#include "driver/core/HResult.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/ModelTable.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"

namespace {

constexpr uint16_t kZg410Pid = 0x14C8;
constexpr uint16_t kSmallFramePid = 0x7F31;
constexpr uint16_t kEightBitPid = 0x7F32;
constexpr uint16_t kRawOffsetPid = 0x7F33;
constexpr uint16_t kDeviceFormatsPid = 0x7F3C;
constexpr uint16_t kHdrFormatPid = 0x7F41;
constexpr uint32_t kDeviceFormatsLines = 4;

const ResolutionRow kSmallFrames[] = {{128, 100, 30, 1, 1}, {64, 50, 60, 2, 1}};

// A ZG410 row changed by `edit`, registered once under `pid`.
uint16_t RegisterTestRow(uint16_t pid, const char16_t* name, void (*edit)(ModelInfo&)) {
    if (!ModelTable::Instance().Find(kVendorFamily, pid)) {
        RegisterCameraClasses();
        const ModelEntry* plain = ModelTable::Instance().Find(kVendorFamily, kZg410Pid);
        ModelInfo row = plain->info;
        row.name = name;
        row.pid[0] = pid;
        row.pid[1] = 0;
        edit(row);
        EXPECT_TRUE(ModelTable::Instance().Register(row, plain->factory));
    }
    return pid;
}

uint16_t SmallFrameRow() {
    return RegisterTestRow(kSmallFramePid, u"ZG410 small frame (test)", [](ModelInfo& row) {
        row.resTable = kSmallFrames;
        row.previewCount = 2;
        row.stillCount = 2;
    });
}

uint16_t EightBitRow() {
    return RegisterTestRow(kEightBitPid, u"ZG410 8-bit (test)",
                           [](ModelInfo& row) { row.flag &= ~ModelFlag::kDeeperThan8; });
}

// The ZG410 with I/O lines, whose device class lists pixel formats of its own.
uint16_t DeviceFormatsRow() {
    if (!ModelTable::Instance().Find(kVendorFamily, kDeviceFormatsPid)) {
        RegisterCameraClasses();
        ModelInfo row = ModelTable::Instance().Find(kVendorFamily, kZg410Pid)->info;
        row.name = u"ZG410 with I/O lines (test)";
        row.code = "ZG410IO";
        row.pid[0] = kDeviceFormatsPid;
        row.pid[1] = 0;
        row.ioctrol = kDeviceFormatsLines;
        EXPECT_TRUE(ModelTable::Instance().Register(row, nullptr));
    }
    return kDeviceFormatsPid;
}

// The ZG410 with sensor options, whose device class offers HDR12HL of its own and takes the HDR factors.
uint16_t HdrFormatRow() {
    if (!ModelTable::Instance().Find(kVendorFamily, kHdrFormatPid)) {
        RegisterCameraClasses();
        ModelInfo row = ModelTable::Instance().Find(kVendorFamily, kZg410Pid)->info;
        row.name = u"ZG410 with sensor options (test)";
        row.code = "ZG410SO";
        row.pid[0] = kHdrFormatPid;
        row.pid[1] = 0;
        row.defHdrK = 150;
        row.defHdrB = 2000;
        row.defHdrThreshold = 1000;
        EXPECT_TRUE(ModelTable::Instance().Register(row, nullptr));
    }
    return kHdrFormatPid;
}

uint16_t RawOffsetRow() {
    return RegisterTestRow(kRawOffsetPid, u"ZG410 raw offset (test)", [](ModelInfo& row) {
        row.resTable = kSmallFrames;
        row.previewCount = 2;
        row.stillCount = 0;
        row.rawOffset = 255;
    });
}

void IgnoreRowEvent(uint32_t, void*) {}

struct RawFrameFigures {
    double mean = 0;
    uint16_t largest = 0;
};

RawFrameFigures PullRawFigures(ICam* h) {
    std::vector<uint16_t> samples(128 * 100);
    RawFrameFigures f;
    h->Flush();
    EXPECT_EQ(h->PullImageExt(5000, samples.data(), 0, 0, nullptr), S_OK);  // a frame taken before
    EXPECT_EQ(h->PullImageExt(5000, samples.data(), 0, 0, nullptr), S_OK);
    for (uint16_t v : samples) {
        f.mean += v;
        f.largest = std::max(f.largest, v);
    }
    f.mean /= samples.size();
    return f;
}

}  // namespace

// Upside down (the default), the picture keeps the sensor's rows, so a region's rows are the device's;
// with upside down clear the picture's rows run last to first and the device's record counts them from
// the bottom of the frame. The caller reads back the rectangle it asked for, and the frames are that size;
// the device reads it widened to the sensor's steps, at least its smallest window (here wider than the
// frame, so the frame's width) and inside the frame.
TEST(TestRowCameras, RegionRowsCountFromTheBottomOnlyWhenThePictureIsReversed) {
    SimulatedHandle camera(SmallFrameRow());
    ICam* h = camera.handle();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->put_eSize(0), S_OK);
    const CamRect& record = camera.camera().device->roiRecord;
    const CamRect& read = camera.camera().device->roi;
    struct Case {
        int32_t upsideDown;
        uint32_t x, y, width, height;
        CamRect record, read;
    };
    const Case cases[] = {
        {1, 0, 0, 8, 8, {0, 0, 8, 8}, {0, 0, 128, 32}},
        {1, 4, 10, 16, 20, {4, 10, 20, 30}, {0, 8, 128, 40}},
        {0, 0, 0, 8, 8, {0, 92, 8, 100}, {0, 68, 128, 100}},
        {0, 4, 10, 16, 20, {4, 70, 20, 90}, {0, 60, 128, 92}},
    };
    for (const Case& c : cases) {
        ASSERT_GE(h->put_Option(ZENVOYCAM_OPTION_UPSIDE_DOWN, c.upsideDown), 0);
        ASSERT_EQ(h->put_Roi(c.x, c.y, c.width, c.height), S_OK) << c.x << ", " << c.y;
        EXPECT_EQ(std::vector<int32_t>({record.left, record.top, record.right, record.bottom}),
                  std::vector<int32_t>({c.record.left, c.record.top, c.record.right, c.record.bottom}));
        EXPECT_EQ(std::vector<int32_t>({read.left, read.top, read.right, read.bottom}),
                  std::vector<int32_t>({c.read.left, c.read.top, c.read.right, c.read.bottom}));
        uint32_t x = 99, y = 99, w = 0, hg = 0;
        ASSERT_EQ(h->get_Roi(&x, &y, &w, &hg), S_OK);
        EXPECT_EQ(std::vector<uint32_t>({x, y, w, hg}), std::vector<uint32_t>({c.x, c.y, c.width, c.height}));
        int32_t finalW = 0, finalH = 0;
        ASSERT_EQ(h->get_FinalSize(&finalW, &finalH), S_OK);
        EXPECT_EQ(finalW, static_cast<int32_t>(c.width));
        EXPECT_EQ(finalH, static_cast<int32_t>(c.height));
    }
}

// The support test of the bit-depth option: not available on an 8-bit model, available (a null output is
// refused) on the 12-bit ZG410.
TEST(TestRowCameras, BitDepthOptionExistsOnlyAboveEightBits) {
    SimulatedHandle eight(EightBitRow());
    ASSERT_NE(eight.handle(), nullptr);
    EXPECT_EQ(eight.handle()->get_Option(ZENVOYCAM_OPTION_BITDEPTH, nullptr), E_NOTIMPL);
    EXPECT_EQ(eight.handle()->put_Option(ZENVOYCAM_OPTION_BITDEPTH, 1), E_NOTIMPL);
    eight.Close();
    SimulatedHandle twelve(kZg410Pid);
    ASSERT_NE(twelve.handle(), nullptr);
    EXPECT_EQ(twelve.handle()->get_Option(ZENVOYCAM_OPTION_BITDEPTH, nullptr), E_POINTER);
}

// Still resolutions are chosen by size or by index, independently of the preview resolution.
TEST(TestRowCameras, StillSizeByIndexOrBySize) {
    SimulatedHandle camera(SmallFrameRow());
    BaseImpl& cam = camera.camera();
    EXPECT_EQ(cam.get_StillResolutionNumber(), 2);
    int32_t w = 0, hg = 0;
    uint32_t index = 9;
    ASSERT_EQ(cam.put_StillSize(64, 0), S_OK);
    ASSERT_EQ(cam.get_eStillSize(&index), S_OK);
    EXPECT_EQ(index, 1u);
    ASSERT_EQ(cam.get_StillSize(&w, &hg), S_OK);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(hg, 50);
    EXPECT_EQ(cam.put_StillSize(100, 100), E_INVALIDARG);
    EXPECT_EQ(cam.put_eStillSize(2), E_INVALIDARG);
    EXPECT_EQ(cam.get_eStillSize(nullptr), E_POINTER);
    ASSERT_EQ(cam.put_eStillSize(0), S_OK);
    ASSERT_EQ(cam.get_StillResolution(0, &w, nullptr), S_OK);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(cam.get_StillResolution(2, &w, &hg), E_INVALIDARG);
    uint32_t preview = 9;
    ASSERT_EQ(cam.get_eSize(&preview), S_OK);
    EXPECT_EQ(preview, 0u) << "the preview resolution stays";
}

// Without a device that removes it, the zero offset subtracts the model's raw offset in software; samples
// below it end at 0 instead of wrapping to the top of the 16-bit range.
TEST(TestRowCameras, SoftwareZeroOffsetStopsAtZero) {
    SimulatedHandle camera(RawOffsetRow());
    ICam* h = camera.handle();
    ASSERT_NE(h, nullptr);
    int32_t value = -1;
    EXPECT_EQ(h->get_Option(ZENVOYCAM_OPTION_ZERO_OFFSET, &value), S_OK);
    EXPECT_EQ(value, 0);
    ASSERT_EQ(h->put_eSize(0), S_OK);
    ASSERT_EQ(h->put_Option(ZENVOYCAM_OPTION_RAW, 1), S_OK);
    ASSERT_EQ(h->put_Option(ZENVOYCAM_OPTION_BITDEPTH, 1), S_OK);
    ASSERT_GE(h->put_AutoExpoEnable(0), 0);
    ASSERT_GE(h->put_ExpoTime(camera.camera().params->exposure.Range().min), 0);
    ASSERT_EQ(h->Start(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, IgnoreRowEvent, nullptr,
                       nullptr, nullptr, 0),
              S_OK);
    const RawFrameFigures plain = PullRawFigures(h);
    ASSERT_EQ(h->put_Option(ZENVOYCAM_OPTION_ZERO_OFFSET, 1), S_OK);
    const RawFrameFigures offset = PullRawFigures(h);
    EXPECT_LT(plain.largest, 4096);
    EXPECT_LT(offset.largest, 4096);
    EXPECT_LT(offset.mean, plain.mean - std::min(plain.mean, 255.0) / 2);
    EXPECT_EQ(h->get_Option(ZENVOYCAM_OPTION_ZERO_OFFSET, &value), S_OK);
    EXPECT_EQ(value, 1);
    camera.Close();
}

// A device without a list of its own answers E_NOTIMPL whatever is asked; one with RAW8 and RAW12 gives
// their count for index -1 (and its byte 255), their codes in order, and refuses other indexes and a
// missing output.
TEST(DevicePixelFormats, TheDeviceListGivesItsCountAndCodes) {
    {
        SimulatedHandle plain(kZg410Pid);
        int32_t format = 0;
        EXPECT_EQ(plain.handle()->get_DevicePixelFormat(-1, &format), E_NOTIMPL);
        EXPECT_EQ(plain.handle()->get_DevicePixelFormat(0, nullptr), E_NOTIMPL);
    }
    SimulatedHandle camera(DeviceFormatsRow());
    ICam* h = camera.handle();
    ASSERT_NE(h, nullptr);
    struct Case {
        int32_t index;
        int32_t result, format;
    } cases[] = {{-1, S_OK, 2}, {255, S_OK, 2},        {0, S_OK, 0},
                 {1, S_OK, 2},  {2, E_INVALIDARG, -7}, {-2, E_INVALIDARG, -7}};
    for (const Case& c : cases) {
        int32_t format = -7;
        EXPECT_EQ(h->get_DevicePixelFormat(c.index, &format), c.result) << c.index;
        EXPECT_EQ(format, c.format) << c.index;
    }
    EXPECT_EQ(h->get_DevicePixelFormat(-1, nullptr), E_POINTER);
}

// A device format HDR12HL is offered beside the model's RAW8 and RAW12 and brings the HDR options: K (in
// hundredths) and B in one word, the threshold in another, each restored by -1 and refused out of range,
// and each reaching the device's registers.
TEST(DevicePixelFormats, AnHdrFormatOfTheDevicesOwnBringsTheHdrFactors) {
    SimulatedHandle camera(HdrFormatRow());
    ICam* h = camera.handle();
    ASSERT_NE(h, nullptr);
    constexpr int32_t kHdr12hl = 17;
    int32_t value = -7;
    ASSERT_EQ(h->get_DevicePixelFormat(-1, &value), S_OK);
    EXPECT_EQ(value, 1);
    ASSERT_EQ(h->get_DevicePixelFormat(0, &value), S_OK);
    EXPECT_EQ(value, kHdr12hl);
    EXPECT_GE(h->put_Option(ZENVOYCAM_OPTION_PIXEL_FORMAT, kHdr12hl), 0);
    ASSERT_EQ(h->get_Option(ZENVOYCAM_OPTION_PIXEL_FORMAT, &value), S_OK);
    EXPECT_EQ(value, kHdr12hl);

    auto word = [](uint32_t k, uint32_t b) { return static_cast<int32_t>(k << 16 | b); };
    ASSERT_EQ(h->get_Option(ZENVOYCAM_OPTION_HDR_KB, &value), S_OK);
    EXPECT_EQ(value, word(150, 2000));
    ASSERT_EQ(h->get_Option(ZENVOYCAM_OPTION_HDR_THRESHOLD, &value), S_OK);
    EXPECT_EQ(value, 1000);
    EXPECT_EQ(h->put_Option(ZENVOYCAM_OPTION_HDR_KB, word(0, 5)), E_INVALIDARG);
    EXPECT_EQ(h->put_Option(ZENVOYCAM_OPTION_HDR_KB, word(25501, 5)), E_INVALIDARG);
    EXPECT_EQ(h->put_Option(ZENVOYCAM_OPTION_HDR_THRESHOLD, 4095), E_INVALIDARG);
    EXPECT_GE(h->put_Option(ZENVOYCAM_OPTION_HDR_KB, word(25500, 65535)), 0);
    EXPECT_GE(h->put_Option(ZENVOYCAM_OPTION_HDR_THRESHOLD, 4094), 0);
    auto reg = [h](uint32_t address) {
        uint16_t w = 0;
        EXPECT_GE(h->ReadPtr("fpga", &w, address), 0) << address;
        return w;
    };
    constexpr uint32_t kRegHdrK = 0x580C, kRegHdrB = 0x580D, kRegHdrThreshold = 0x580E;
    EXPECT_EQ(reg(kRegHdrK), 25500);
    EXPECT_EQ(reg(kRegHdrB), 65535);
    EXPECT_EQ(reg(kRegHdrThreshold), 4094);
    EXPECT_GE(h->put_Option(ZENVOYCAM_OPTION_HDR_KB, -1), 0);
    EXPECT_GE(h->put_Option(ZENVOYCAM_OPTION_HDR_THRESHOLD, -1), 0);
    ASSERT_EQ(h->get_Option(ZENVOYCAM_OPTION_HDR_KB, &value), S_OK);
    EXPECT_EQ(value, word(150, 2000));
    EXPECT_EQ(reg(kRegHdrThreshold), 1000);
}
