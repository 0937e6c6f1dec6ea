// The live measuring areas: their defaults inside the ROI, their reading back from the driver's camera
// object on the simulated ZG410, and the focus zone a click selects with its three-second outline.
#include "capture/CameraKind.h"
#include "capture/LiveAreas.h"
#include "capture/LiveReticle.h"

#include <gtest/gtest.h>

#include "tests/camera/PaneCameraFixture.h"

namespace {

TEST(LiveAreaDefaults, InsetFollowsTheSizeOfTheRoi) {
    struct Case {
        LiveRect roi, area;
    };
    for (const Case c :
         {Case{{0, 0, 200, 100}, {40, 20, 160, 80}}, Case{{0, 0, 1920, 1080}, {768, 432, 1152, 648}},
          Case{{10, 20, 60, 520}, {15, 70, 55, 470}}, Case{{0, 0, 300, 200}, {90, 60, 210, 140}}}) {
        const LiveRect area = DefaultLiveArea(c.roi);
        EXPECT_DOUBLE_EQ(area.left, c.area.left);
        EXPECT_DOUBLE_EQ(area.top, c.area.top);
        EXPECT_NEAR(area.right, c.area.right, 1e-9);
        EXPECT_NEAR(area.bottom, c.area.bottom, 1e-9);
    }
    EXPECT_TRUE(LiveAreaInside({0, 0, 200, 100}, {0, 0, 200, 100}));
    EXPECT_FALSE(LiveAreaInside({0, 0, 201, 100}, {0, 0, 200, 100}));
}

TEST(LiveFocusZone, ClickSelectsAZoneAndItsOutlineLastsThreeSeconds) {
    EXPECT_EQ(FocusZoneAtPoint(999, 10, 3, 2, 1000, 600), 2);
    EXPECT_EQ(FocusZoneAtPoint(-20, -5, 3, 2, 1000, 600), 0);
    EXPECT_EQ(FocusZoneAtPoint(500, 599, 3, 2, 1000, 600), 4);
    EXPECT_EQ(FocusZoneAtPoint(10, 10, 0, 2, 1000, 600), -1);
    // Zones narrower than a pixel pick nothing.
    EXPECT_EQ(FocusZoneAtPoint(1, 1, 3, 2, 2, 600), -1);
    // A network camera's grid word: 3 columns above, 2 rows below.
    EXPECT_EQ(NetFocusZoneColumns((3u << 16) | 2u), 3);
    EXPECT_EQ(NetFocusZoneRows((3u << 16) | 2u), 2);

    LiveVideoGeometry g;
    g.videoWidth = 1000;
    g.videoHeight = 600;
    g.zoomNum = g.zoomDen = 1;
    LiveIntRect r{};
    ASSERT_TRUE(FocusZoneOutline(4, 3, 2, 2999, g, 5, 7, &r));
    EXPECT_EQ(r.left, 5 + 333);
    EXPECT_EQ(r.top, 7 + 300);
    EXPECT_EQ(r.right, 5 + 666);
    EXPECT_EQ(r.bottom, 7 + 600);
    EXPECT_FALSE(FocusZoneOutline(4, 3, 2, 3000, g, 5, 7, &r));
    EXPECT_FALSE(FocusZoneOutline(-1, 3, 2, 0, g, 5, 7, &r));
    // A zone size of 0 picks no zone and outlines nothing.
    EXPECT_FALSE(FocusZoneOutline(0, 3, 0, 0, g, 0, 0, &r));
    g.videoWidth = 2;
    EXPECT_FALSE(FocusZoneOutline(0, 3, 2, 0, g, 0, 0, &r));
}

TEST(LiveReticle, CircleCrossAndRadiiFollowThePicture) {
    const ReticleShapes circle = LiveReticleShapes(kOverlayCircle, 410, 310, 10, 10, 800, 600, 3);
    ASSERT_EQ(circle.lines.size(), 2u);
    EXPECT_EQ(circle.lines[0].x1 - circle.lines[0].x0, 400);
    EXPECT_EQ(circle.lines[1].y1 - circle.lines[1].y0, 300);
    ASSERT_EQ(circle.circles.size(), 2u);
    EXPECT_EQ(circle.circles[0].radius, 37);
    EXPECT_EQ(circle.circles[1].radius, 50);
    // The hole leaves the gap on each side of the centre.
    const ReticleShapes hollow = LiveReticleShapes(kOverlayHollowCircle, 410, 310, 10, 10, 800, 600, 5);
    ASSERT_EQ(hollow.lines.size(), 4u);
    EXPECT_EQ(hollow.lines[0].x1, 405);
    EXPECT_EQ(hollow.lines[1].x0, 415);
    // Crosshairs: two double diagonals through the centre.
    const ReticleShapes cross = LiveReticleShapes(kOverlayCrosshairs, 410, 310, 10, 10, 800, 600, 3);
    ASSERT_EQ(cross.lines.size(), 4u);
    for (const ReticleLine& l : cross.lines) {
        const double t = double(310 - l.y0) / (l.y1 - l.y0);
        EXPECT_NEAR(l.x0 + t * (l.x1 - l.x0), 410, 3.01);
    }
    EXPECT_TRUE(LiveReticleShapes(kOverlayNone, 410, 310, 10, 10, 800, 600, 3).lines.empty());
}

class LiveAreasCameraTest : public PaneCameraFixture {};

TEST_F(LiveAreasCameraTest, AreaOutsideTheRoiIsReplacedByItsDefault) {
    OpenCamera(&ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info);
    // The fixture's 640 x 480 region at (640, 300): a white-balance area one pixel outside it is reset.
    const ZenvoycamRect outside{700, 320, 1281, 500};
    camera_->put_AWBAuxRect(&outside);
    const ZenvoycamRect inside{700, 320, 900, 500};
    ASSERT_GE(camera_->put_AEAuxRect(&inside), 0);
    LiveVideoGeometry g;
    g.videoWidth = 1920;
    g.videoHeight = 1080;
    g.roiActive = true;
    g.roiX = 640;
    g.roiY = 300;
    g.roiWidth = 640;
    g.roiHeight = 480;
    LiveAreas areas;
    SyncDriverLiveAreas(camera_, true, false, g, CameraTransform{}, areas);
    // Default inside 640 x 480: 40 % inset, in video coordinates relative to the ROI.
    EXPECT_EQ(areas.rect[kAreaWhiteBalance], (LiveRect{256, 192, 384, 288}));
    EXPECT_EQ(areas.rect[kAreaAutoExposure], (LiveRect{60, 20, 260, 200}));
    EXPECT_EQ(areas.rect[kAreaRoiSelection], (LiveRect{0, 0, 640, 480}));
    ZenvoycamRect back{};
    ASSERT_GE(camera_->get_AWBAuxRect(&back), 0);
    EXPECT_EQ(back.left, 640 + 256);
    EXPECT_EQ(back.right, 640 + 384);
}

}  // namespace

TEST(LiveFocusZone, StatusTextReadsTheStateCodeAsTheCameraKindSays) {
    struct Case {
        int kind;
        uint32_t netFlags;
        int hisVersion;
        bool focusArea;
        uint32_t code;
        const char* key;  // null: nothing shown
    };
    const Case cases[] = {
        {CameraNetwork, 0x100, 0, false, 1, "ids_affocused"},
        {CameraNetwork, 0x8000, 0, false, 2, "ids_affocusing"},
        {CameraNetwork, 0x10000, 0, false, 5, "ids_down"},
        {CameraNetwork, 0x10000, 0, false, 6, nullptr},
        {CameraNetwork, 0x10000, 0, false, 0, nullptr},
        {CameraNetwork, 0x800, 0, false, 1, nullptr},  // no focus flag
        {CameraEngine, 0, 40, false, 3, "ids_afdefocus"},
        {CameraEngine, 0, 39, false, 3, nullptr},  // too old a his device
        {CameraEngine, 0, 0, true, 2, "ids_afdefocus"},
        {CameraEngine, 0, 0, true, 3, "ids_tooclose"},
        {CameraEngine, 0, 0, true, 4, "ids_toofar"},
        {CameraEngine, 0, 0, true, 8, "ids_affocusing"},
        {CameraEngine, 0, 0, true, 9, nullptr},
        {CameraEngine, 0, 0, true, 0xFFFFFFFF, nullptr},
        {CameraDriver, 0x18100, 40, true, 1, nullptr},
        {CameraBroadcast, 0x18100, 40, false, 1, nullptr},
    };
    for (const Case& c : cases) {
        const char* key = FocusStatusKey(c.kind, c.netFlags, c.hisVersion, c.focusArea, c.code);
        EXPECT_STREQ(key, c.key) << c.kind << " " << c.code;
    }
}

TEST(LiveFocusZone, FocusAreaCaptionShowsTheStateAndNumbersOnlyWithALuminance) {
    struct Case {
        const char* state;
        uint64_t sum;
        uint32_t luminance;
        const char* caption;
    };
    for (const Case c : {Case{"", 0, 0, "Focus"}, Case{"Too close", 5000, 0, "Focus: Too close"},
                         Case{"", 1234, 10, "Focus: FV = 123, Lum = 10"},
                         Case{"Focused", 1000, 8, "Focus: Focused, FV = 125, Lum = 8"},
                         // A value past 32 bits shows as the largest one, not wrapped round.
                         Case{"", uint64_t(1) << 40, 1, "Focus: FV = 4294967295, Lum = 1"}})
        EXPECT_EQ(FocusAreaCaption("Focus", c.state, c.sum, c.luminance), c.caption) << c.caption;
}
