// One drag step of a live measuring area: moves stay inside the video, free resizes flip their handle,
// the engine devices' areas keep their minimum size, a focus area of those devices only moves, and
// steps under a hundredth of a pixel change nothing.
#include <gtest/gtest.h>

#include "app/live/LiveAreaDrag.h"

// A single step runs per case, each on its own rectangle and handle, so no case depends on the
// result of another.
TEST(LiveAreaDragStep, MovesResizesAndMinimumsFollowTheRule) {
    struct Case {
        const char* what;
        // Pointer movement in video pixels, positive to the right and down: 10, 5 takes the corner
        // 100, 100 to 110, 105.
        double dx, dy;
        // 0 moves the whole area; in these cases 4 pulls the right edge, 6 the bottom edge and 5
        // the bottom-right corner.
        int handle;
        LiveAreaResize rule;
        // With 48, pulling the right edge from 200 by -80 would leave a width of 20, so the edge
        // stops at 148.
        double minimumWidth;
        // Left, top, right, bottom.
        LiveRect start;
        // The expected return value; where it is false, the end equals the start.
        bool changed;
        LiveRect end;
        // Differs from the starting handle only after a flip: 200 - 150 puts the pulled corner at
        // 50, beyond the opposite one at 100, so it becomes the top-left corner, 1.
        int endHandle;
    };
    const Case cases[] = {
        {"move inside",
         10,
         5,
         0,
         LiveAreaResize::Clamped,
         48,
         {100, 100, 200, 200},
         true,
         {110, 105, 210, 205},
         0},
        {"move stops at the right edge",
         50,
         0,
         0,
         LiveAreaResize::Free,
         0,
         {600, 100, 640, 200},
         false,
         {600, 100, 640, 200},
         0},
        {"free corner dragged past its opposite flips",
         -150,
         -150,
         5,
         LiveAreaResize::Free,
         0,
         {100, 100, 200, 200},
         true,
         {50, 50, 100, 100},
         1},
        {"fbs width keeps 48",
         -80,
         0,
         4,
         LiveAreaResize::Clamped,
         48,
         {100, 100, 200, 200},
         true,
         {100, 100, 148, 200},
         4},
        {"height keeps 32",
         0,
         -90,
         6,
         LiveAreaResize::Clamped,
         32,
         {100, 100, 200, 200},
         true,
         {100, 100, 200, 132},
         6},
        {"a move-only area keeps its size",
         20,
         20,
         4,
         LiveAreaResize::MoveOnly,
         0,
         {100, 100, 200, 200},
         false,
         {100, 100, 200, 200},
         4},
        {"a move-only area still moves",
         20,
         20,
         0,
         LiveAreaResize::MoveOnly,
         0,
         {100, 100, 200, 200},
         true,
         {120, 120, 220, 220},
         0},
        {"under a hundredth of a pixel",
         0.005,
         -0.009,
         0,
         LiveAreaResize::Free,
         0,
         {100, 100, 200, 200},
         false,
         {100, 100, 200, 200},
         0},
    };
    for (const Case& c : cases) {
        // The step rewrites the rectangle and handle in place, so it gets copies of the constant
        // case.
        LiveRect area = c.start;
        int handle = c.handle;
        EXPECT_EQ(StepLiveAreaDrag(c.dx, c.dy, handle, area, c.rule, c.minimumWidth, 640, 480), c.changed)
            << c.what;
        EXPECT_EQ(area, c.end) << c.what;
        EXPECT_EQ(handle, c.endHandle) << c.what;
    }
}
