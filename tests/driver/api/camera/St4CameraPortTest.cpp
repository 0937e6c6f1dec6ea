// ST4 guiding through a camera's own guide port on the simulated device: the pulse is one vendor
// request whose code is 0x82 + direction and whose value and index split the duration in 30 ms units.
#include <gtest/gtest.h>

#include <vector>

#include "SimulatedHandle.h"
#include "driver/api/camera/GuideConnection.h"
#include "driver/core/HResult.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/ModelTable.h"

namespace {

constexpr uint16_t kGuidePortCameraPid = 0x14C8;  // its row carries the guide port flag 0x200

struct GuideRequest {
    uint8_t request;
    uint16_t value;
    uint16_t index;
    bool operator==(const GuideRequest&) const = default;
};

std::vector<GuideRequest> GuideRequestsOf(sim::SimDevice& device) {
    std::vector<GuideRequest> out;
    for (const sim::SimRequest& r : device.requests())
        if (!r.in && r.request >= 0x82 && r.request <= 0x87) out.push_back({r.request, r.value, r.index});
    return out;
}

TEST(St4CameraPort, PulsesGoOutAsCameraRequestsAndBadOnesAreRefused) {
    SimulatedHandle camera(kGuidePortCameraPid);
    ICam* h = camera.handle();
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(ModelTable::Instance().Find(kVendorFamily, kGuidePortCameraPid)->info.flag & 0x200);
    BaseImpl& object = camera.camera();
    camera.device().clearJournal();

    EXPECT_EQ(object.ST4PlusGuide(2, 250), S_OK);
    EXPECT_EQ(object.ST4PlusGuide(5, 100), E_INVALIDARG);
    EXPECT_EQ(object.ST4PlusGuide(1, 0), E_INVALIDARG);
    EXPECT_EQ(object.ST4PlusGuide(4, 0), S_OK);
    const std::vector<GuideRequest> expected = {{0x84, 8, 10}, {0x86, 0, 0}};
    EXPECT_EQ(GuideRequestsOf(camera.device()), expected);
}

TEST(St4CameraPort, TheGuideConnectionPrefersACameraWithAPort) {
    SimulatedHandle camera(kGuidePortCameraPid);
    ASSERT_NE(camera.handle(), nullptr);
    camera.device().clearJournal();
    ASSERT_EQ(GuideConnect(1), 1);
    EXPECT_EQ(GuidePulse(2, 250), S_OK);
    EXPECT_EQ(GuideConnect(0), 1);
    const std::vector<GuideRequest> expected = {{0x84, 8, 10}};
    EXPECT_EQ(GuideRequestsOf(camera.device()), expected);
}

}  // namespace
