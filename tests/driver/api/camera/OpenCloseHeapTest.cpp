// OpenCloseHeapTest.cpp - opening, streaming and closing a camera many times keeps nothing on the heap.
#include <malloc.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/api/camera/BaseImpl.h"
#include "driver/api/camera/DeviceList.h"
#include "driver/api/camera/ImplModels.h"
#include "driver/core/HResult.h"
#include "driver/device/usb/UsbPath.h"
#include "driver/include/zenvoycam.h"
#include "platform/registry/RegKey.h"
#include "sim/SimCameras.h"
#include "sim/SimTestRows.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_FROM_SANITIZER 1
#endif
#endif
#ifdef HEAP_FROM_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

namespace open_close_heap {

constexpr int kWarmCycles = 3;
constexpr int kMeasuredCycles = 20;
constexpr uint32_t kWaitMs = 5000;
constexpr int32_t kBitsRgb24 = 24;
constexpr uint32_t kRoiSide = 32;
// Live bytes the measured cycles may add (allocator and log caches); a cycle that kept its camera object,
// pipeline or frame buffers would add far more than this over them.
constexpr size_t kAllowedGrowth = 64 * 1024;

// Bytes the program holds on the heap, those in mapped blocks included.
size_t LiveHeapBytes() {
#ifdef HEAP_FROM_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// Pull mode takes an event callback; the frames are pulled, so the events are not needed.
void IgnoreEvent(uint32_t, void*) {}

// One cycle as a caller runs it: open, size, bit depth, start, pull, ROI, pull, bit depth, stop, close.
int32_t Cycle(const std::u16string& path, int round) {
    ICam* h = OpenUsb(path, u"");
    if (h == nullptr) return E_FAIL;
    auto& camera = *static_cast<BaseImpl*>(h);
    // The two smallest resolutions in turn.
    const uint32_t size = camera.model->previewCount - 1 - static_cast<uint32_t>(round % 2);
    std::vector<uint8_t> picture(size_t{camera.model->res[size].width} * camera.model->res[size].height * 3);
    ZenvoycamFrameInfoV4 info{};
    int32_t hr = h->put_Size(static_cast<int32_t>(camera.model->res[size].width),
                             static_cast<int32_t>(camera.model->res[size].height));
    if (Succeeded(hr)) hr = h->put_Option(ZENVOYCAM_OPTION_BITDEPTH, round % 2);
    if (Succeeded(hr))
        hr = h->Start(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, IgnoreEvent, nullptr,
                      nullptr, nullptr, 0);
    if (Succeeded(hr)) hr = h->PullImageExt(kWaitMs, picture.data(), kBitsRgb24, 0, &info);
    if (Succeeded(hr)) hr = h->put_Roi(0, 0, kRoiSide, kRoiSide);
    if (Succeeded(hr)) hr = h->PullImageExt(kWaitMs, picture.data(), kBitsRgb24, 0, &info);
    if (Succeeded(hr)) hr = h->put_Option(ZENVOYCAM_OPTION_BITDEPTH, (round + 1) % 2);
    h->Stop(0);
    h->Close();
    return hr;
}

TEST(OpenCloseHeap, ManyCyclesOfOneCameraLeaveTheHeapWhereItWas) {
    const std::string folder = std::string(TEST_BINARY_DIR) + "/open-close-heap";
    std::filesystem::create_directories(folder);
    registry::SetUserConfigRoot(folder);
    // The small ZG410 with two resolutions, as the simulator lists it when asked for its test rows.
    setenv("ZENVOYCAM_SIM_TEST_ROWS", "1", 1);
    RegisterCameraClasses();
    sim::RegisterSimTestRowsIfAsked();
    unsetenv("ZENVOYCAM_SIM_TEST_ROWS");
    auto backend = sim::SimBackend::install();
    sim::SimCamera sim = sim::PlugSimCamera(*backend, sim::kSimStillsPid);
    ASSERT_NE(sim.device, nullptr);
    const std::u16string path = MakeUsbDevicePath(sim.device->info());
    for (int round = 0; round < kWarmCycles; ++round)
        ASSERT_TRUE(Succeeded(Cycle(path, round))) << round;
    // The simulated device journals every request for tests; its journal is no part of the driver.
    sim.device->clearJournal();
    const size_t before = LiveHeapBytes();
    for (int round = 0; round < kMeasuredCycles; ++round) {
        ASSERT_TRUE(Succeeded(Cycle(path, round))) << round;
        sim.device->clearJournal();
    }
    const size_t after = LiveHeapBytes();
    EXPECT_LT(after, before + kAllowedGrowth) << before << " live bytes before, " << after << " after";
    backend->removeAll();
}

}  // namespace open_close_heap
