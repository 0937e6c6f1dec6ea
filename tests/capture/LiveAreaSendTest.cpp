// The live areas reach the engine's devices by their family's rules: sizes, the video's edges, the ROI
// offset, and which areas a drag sends before the release.
#include <gtest/gtest.h>

#include <cstdlib>

#include "capture/LiveAreaSend.h"
#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/FramehubEngine.h"

namespace {

// Sends live areas to simulated engine devices and reads the devices' options back to see what
// arrived. The fixture turns the simulation on through the environment, starts the engine and sets
// the video size that the area checks use. Open adds the devices a test needs, and TearDown frees
// them. The last test opens no device, as it only asks for the drag and resize rules.
class LiveAreaFamilySend : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("FRAMEHUB_SIM_ENGINE_DEVICES", "1", 1);
        ResetSimulatedEngineDevices();
        CaptureEngineInit record{};
        record.company = u"Calvexa";
        record.driverLibrary = u"none.dll";
        // A failed ASSERT ends SetUp here; googletest then skips the test body but still calls
        // TearDown, which finds handles_ empty.
        ASSERT_EQ(framehub_init(&record), 0);
        g_.videoWidth = EngineDevice::kWidth;
        g_.videoHeight = EngineDevice::kHeight;
    }
    void TearDown() override {
        // Handles are freed before framehub_fini, and the environment switch goes last, so later
        // tests in this process do not inherit it.
        for (FramehubHandle h : handles_)
            framehub_free(h);
        framehub_fini();
        unsetenv("FRAMEHUB_SIM_ENGINE_DEVICES");
    }
    // This returns a value, so it can use EXPECT but not googletest's ASSERT, which needs a void
    // function. A failed open is reported and the test runs on with a null handle.
    LiveAreaCamera Open(const char16_t* id, int family, uint32_t flags) {
        const FramehubSource source{id, u"engine", 3, family, nullptr};
        FramehubHandle h = framehub_device(nullptr, nullptr, 0, &source);
        EXPECT_NE(h, nullptr);
        handles_.push_back(h);
        return LiveAreaCamera{3, nullptr, h, flags};
    }
    LiveVideoGeometry g_;
    std::vector<FramehubHandle> handles_;
};

}  // namespace

TEST_F(LiveAreaFamilySend, A47PixelWhiteBalanceAreaReachesOnlyTheSamFamily) {
    const LiveAreaCamera fbs = Open(u"engine:fbs", 1, 0x1);
    const LiveAreaCamera his = Open(u"engine:his12", 2, 0x32);
    const LiveAreaCamera sam = Open(u"engine:sam", 3, 0x8);
    const LiveRect narrow{100, 100, 147, 140};
    int32_t before = 0, value = 0;
    // The value is read before the refused send, because a false result alone would not show that
    // the device was left as it was.
    framehub_get_fbs(fbs.engine, 113, &before);
    EXPECT_FALSE(ApplyWbArea(fbs, g_, {}, narrow));
    framehub_get_fbs(fbs.engine, 113, &value);
    EXPECT_EQ(value, before);
    EXPECT_FALSE(ApplyWbArea(his, g_, {}, narrow));
    ASSERT_TRUE(ApplyWbArea(sam, g_, {}, narrow));
    int32_t sides[4] = {};
    for (int i = 0; i < 4; ++i)
        framehub_get_sam(sam.engine, 14 + i, &sides[i]);
    EXPECT_EQ(sides[0], 100);  // left, top, right, bottom
    EXPECT_EQ(sides[1], 100);
    EXPECT_EQ(sides[2], 147);
    EXPECT_EQ(sides[3], 140);
    // One pixel wider reaches fbs (right and bottom by value) and his (width and height).
    const LiveRect wide{100, 100, 148, 140};
    ASSERT_TRUE(ApplyWbArea(fbs, g_, {}, wide));
    framehub_get_fbs(fbs.engine, 114, &value);
    EXPECT_EQ(value, 148);
    ASSERT_TRUE(ApplyWbArea(his, g_, {}, wide));
    // 148 - 100 = 48: this family is given a width where fbs above got the right edge itself.
    framehub_get_his(his.engine, 7, &value);
    EXPECT_EQ(value, 48);
    // Past the video's edge nothing is sent.
    EXPECT_FALSE(ApplyWbArea(sam, g_, {}, {600, 100, g_.videoWidth + 1.0, 200}));
}

TEST_F(LiveAreaFamilySend, AreasCarryTheRoiOffsetAndSamTakesItsAutoExposureArea) {
    const LiveAreaCamera sam = Open(u"engine:sam", 3, 0x8);
    g_.roiActive = true;
    g_.roiX = 64;
    g_.roiY = 32;
    g_.roiWidth = 320;
    g_.roiHeight = 240;
    // The area is relative to the ROI and goes out shifted by the ROI's corner: left 10 + 64 = 74,
    // bottom 120 + 32 = 152.
    ASSERT_TRUE(ApplyAeArea(sam, g_, {}, {10, 20, 110, 120}));
    int32_t left = 0, bottom = 0;
    framehub_get_sam(sam.engine, 9, &left);
    framehub_get_sam(sam.engine, 12, &bottom);
    EXPECT_EQ(left, 74);
    EXPECT_EQ(bottom, 152);
    EXPECT_FALSE(ApplyAeArea(sam, g_, {}, {10, 20, 41, 120}));  // 31 pixels wide
}

TEST_F(LiveAreaFamilySend, DragRulesFollowTheFamily) {
    // The handles stay null, so the rules must be answered from the first field and the flags
    // alone.
    const LiveAreaCamera driver{1, nullptr, nullptr, 0};
    const LiveAreaCamera fbs{3, nullptr, nullptr, 0x1};
    const LiveAreaCamera his{3, nullptr, nullptr, 0x6};
    const LiveAreaCamera sam{3, nullptr, nullptr, 0x8};
    EXPECT_EQ(LiveAreaMinimumWidth(fbs), 48);
    EXPECT_EQ(LiveAreaMinimumWidth(his), 32);
    EXPECT_EQ(LiveAreaMinimumWidth(sam), 32);
    EXPECT_FALSE(LiveAreaSentWhileDragging(his, 1));  // his: white balance at the release only
    EXPECT_TRUE(LiveAreaSentWhileDragging(his, 0));
    EXPECT_TRUE(LiveAreaSentWhileDragging(sam, 1));
    EXPECT_FALSE(LiveAreaSentWhileDragging(sam, 0));  // sam: auto exposure at the release only
    EXPECT_TRUE(LiveAreaSentWhileDragging(driver, 1));
    EXPECT_TRUE(LiveAreaSentWhileDragging(fbs, 3));
    EXPECT_FALSE(LiveAreaSentWhileDragging(driver, 6));
    // Resizing: driver cameras and every ROI selection freely; the devices keep their minimum and only
    // move their focus area.
    struct Resize {
        LiveAreaCamera camera;
        int area;
        LiveAreaResize rule;
        double minimumWidth;
    };
    for (const Resize& r :
         {Resize{driver, 1, LiveAreaResize::Free, 0}, Resize{driver, 6, LiveAreaResize::Free, 0},
          Resize{fbs, 1, LiveAreaResize::Clamped, 48}, Resize{fbs, 0, LiveAreaResize::Clamped, 48},
          Resize{sam, 3, LiveAreaResize::Clamped, 32}, Resize{his, 6, LiveAreaResize::MoveOnly, 0},
          Resize{sam, 2, LiveAreaResize::Free, 0}}) {
        // Starts at -1, which no row expects, so the check below also shows that a minimum is
        // written for each row, as 0 where none applies.
        double minimumWidth = -1;
        EXPECT_EQ(LiveAreaResizeOf(r.camera, r.area, &minimumWidth), r.rule) << r.area;
        EXPECT_EQ(minimumWidth, r.minimumWidth) << r.area;
    }
}
