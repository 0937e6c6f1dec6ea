// ScopeFrameLayoutTest.cpp - where child frames place rulers, view, slider, toolbar and caption.
#include <gtest/gtest.h>

#include "app/images/ScopeFrameLayout.h"

TEST(ScopeFrameLayoutTest, RulersAndViewWithoutSlider) {
    FrameLayout l = ComputeFrameLayout({{400, 300}, 20, 20});
    EXPECT_EQ(l.horizontalRuler, (ViewRect{0, 0, 400, 20}));
    EXPECT_EQ(l.verticalRuler, (ViewRect{0, 20, 20, 300}));
    EXPECT_EQ(l.view, (ViewRect{20, 20, 400, 300}));
    EXPECT_TRUE(l.slider.IsEmpty());
}

TEST(ScopeFrameLayoutTest, SequenceSliderRunsAlongTheBottomNextToTheRuler) {
    FrameLayoutInput in{{400, 300}, 20, 24, true};
    FrameLayout l = ComputeFrameLayout(in);
    EXPECT_EQ(l.slider, (ViewRect{20, 276, 400, 300}));
    EXPECT_EQ(l.view, (ViewRect{20, 20, 400, 276}));
    // Too low for the slider: it is left out and the view keeps the height.
    in.client = {400, 24};
    l = ComputeFrameLayout(in);
    EXPECT_TRUE(l.slider.IsEmpty());
    EXPECT_EQ(l.view.bottom, 24);
}

TEST(ScopeFrameLayoutTest, PlaybackStripWithToolbarCaptionAndCentredSlider) {
    FrameLayoutInput in{{400, 300}, 20, 20, true, true, {150, 30}, true};
    FrameLayout l = ComputeFrameLayout(in);
    EXPECT_EQ(l.toolbar, (ViewRect{20, 270, 170, 300}));
    EXPECT_EQ(l.caption, (ViewRect{170, 270, 400, 300}));
    EXPECT_EQ(l.slider, (ViewRect{170, 275, 400, 295}));
    EXPECT_EQ(l.view, (ViewRect{20, 20, 400, 270}));
    // A client lower than the toolbar: no bottom strip, the view takes the full height.
    in.client = {400, 30};
    l = ComputeFrameLayout(in);
    EXPECT_TRUE(l.toolbar.IsEmpty());
    EXPECT_TRUE(l.slider.IsEmpty());
    EXPECT_EQ(l.view, (ViewRect{20, 20, 400, 30}));
    // Without a caption the slider fills the strip.
    in = {{400, 300}, 20, 20, true, true, {150, 30}, false};
    EXPECT_EQ(ComputeFrameLayout(in).slider, (ViewRect{170, 270, 400, 300}));
}
