// LiveProfileSamplesTest.cpp - the profile samples of a line on the live video of the simulated camera.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "LiveFrameFixture.h"
#include "imaging/ops/ProfileSampling.h"
#include "measure/layers/LayerSet.h"
#include "measure/objects/shapes/Rect.h"
#include "platform/framehub/FramehubSamples.h"
#include "view/ScopeView.h"

class LiveProfileSamplesTest : public LiveFrameFixture {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenMainFrame()); }
};

namespace {

// A horizontal line from x = 10 to x = 20 on row 5 of the video: ten points, its end left out.
constexpr int kLineLeft = 10;
constexpr int kLineRight = 20;
constexpr int kLineRow = 5;
constexpr int kLinePoints = kLineRight - kLineLeft;
// Tries at a moment when no frame arrives between the profile and the reading of its pixels.
constexpr int kQuietFrameTries = 20;

}  // namespace

// The line is put on exact video pixels the way a loaded layer would bring it; the samples come from the
// capture engine's latest frame, one for each point of the line.
TEST_F(LiveProfileSamplesTest, ALineOnTheLiveVideoGivesOneSamplePerPointOfTheLatestFrame) {
    CVideoFrame* live = OpenCamera("Zenvoy_ZC410", 1);
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(live->View()->IsLive());
    CScopeView* view = live->View();
    std::vector<ProfileSample> sink;
    EXPECT_EQ(view->GetProfileSamples(sink, nullptr), -1);

    LayerSet& layers = view->Layers();
    layers.AddLayer(nullptr);
    auto line = std::make_unique<Rect>(kRectLine, IPoint{kLineLeft, kLineRow});
    line->bounds = {kLineLeft, kLineRow, kLineRight, kLineRow};
    Rect* drawn = line.get();
    layers.AddObject(std::move(line));
    ASSERT_NE(layers.Selection(), nullptr);
    layers.Selection()->Select(drawn, false, false, false);
    ASSERT_TRUE(view->HasProfileObject());

    bool matched = false;
    for (int attempt = 0; attempt < kQuietFrameTries && !matched; ++attempt) {
        ASSERT_TRUE(LiveFramesReceived(live, attempt + 2, 10000));
        FramehubInfo before{};
        FramehubInfo after{};
        ASSERT_TRUE(framehub_info(live->CaptureHandle(), &before));
        sink.clear();
        void* slot = &sink;
        ASSERT_EQ(view->GetProfileSamples(sink, &slot), 255);
        EXPECT_EQ(slot, &sink);
        ASSERT_EQ(sink.size(), size_t(kLinePoints));
        std::vector<std::array<uint16_t, 3>> pixels;
        for (int x = kLineLeft; x < kLineRight; ++x) {
            std::array<uint16_t, 3> rgb{};
            ASSERT_EQ(framehub_get_pt(live->CaptureHandle(), x, kLineRow, rgb.data()), 0);
            pixels.push_back(rgb);
        }
        ASSERT_TRUE(framehub_info(live->CaptureHandle(), &after));
        if (after.framesReceived != before.framesReceived) continue;
        matched = true;
        for (int i = 0; i < kLinePoints; ++i)
            matched = matched && sink[size_t(i)].red == pixels[size_t(i)][0] &&
                      sink[size_t(i)].green == pixels[size_t(i)][1] &&
                      sink[size_t(i)].blue == pixels[size_t(i)][2];
    }
    EXPECT_TRUE(matched) << "the profile never equalled the latest frame's pixels";
}
