// PixworkLiveStitch.h - the live stitcher: camera frames placed into a growing panorama as they arrive.
#pragma once

#include <cstdint>

// A live stitcher keeps a panorama canvas, four frames wide and high to begin with, the first frame at
// (2 W, 2 H) counted from the canvas's bottom-left corner. Each later frame is matched against the
// canvas where the frame before it lay and, when it matches, painted there; the canvas grows by a frame
// on a side that a frame comes near. Frames are copied in and matched on the stitcher's own thread, which
// reports each result through the callbacks; a frame that arrives while one is matched replaces the one
// waiting.
struct PixworkStitcher;

// What the stitcher reports after each frame it took.
struct PixworkStitchUpdate {
    int32_t canvasWidth = 0, canvasHeight = 0;
    int32_t framesPlaced = 0;
    int32_t frameX = 0, frameY = 0;  // the frame's place on the canvas, y counted from the bottom
    int32_t matchState = 0;          // kStitchMatched or kStitchLost
    float match = -1;                // the match figure 0..1, -1 for the first frame
    int32_t contentChanged = 0, canvasResized = 0;
};

constexpr int32_t kStitchMatched = 1, kStitchLost = 3;
// Status codes: an error, no memory for the canvas, the canvas growing, no memory for a frame.
constexpr int32_t kStitchError = 1, kStitchNoMemory = 2, kStitchExpanding = 3, kStitchNoFrameMemory = 4;

using PixworkStitchUpdateFn = void (*)(void* context, const PixworkStitchUpdate& update);
using PixworkStitchStatusFn = void (*)(void* context, int32_t code);

// A stitcher for frames of width x height: background 0 a checker pattern, 1 white, 2 black; precision 0..4
// (the scale frames are matched at, coarse to full); threshold 0..4 (how clear a match must be, lenient to
// strict). `globalShutter` and `reserved` are kept for the caller's record. Null for sizes below one pixel or
// without callbacks.
PixworkStitcher* pixwork_stitch_newV3(int reserved, int globalShutter, int width, int height, int background,
                                      int precision, int threshold, PixworkStitchUpdateFn update,
                                      PixworkStitchStatusFn status, void* context);
// Makes the first canvas and starts the stitcher's thread: 0, negative when it runs already or the canvas
// cannot be had.
int32_t pixwork_stitch_start(PixworkStitcher* stitcher);
// Hands in a frame: 24-bit BGR rows, top row first, padded to 4 bytes, 8 bits per sample, of the
// stitcher's size. 0, negative when not running or the frame has another shape.
int32_t pixwork_stitch_frame(PixworkStitcher* stitcher, const uint8_t* pixels, int width, int height,
                             int bitsPerSample, int reserved);
// Scales the canvas rectangle (left, bottom, width, height; y from the canvas bottom) into `destination`,
// the bottom-up 24-bit rows (padded to 4 bytes) of an image of destWidth x destHeight. 0, negative when
// the rectangle leaves the canvas.
int32_t pixwork_stitch_readdata(PixworkStitcher* stitcher, uint8_t* destination, int destWidth,
                                int destHeight, int left, int bottom, int width, int height);
// Stops the thread after the frame in progress; no callback comes after it returns. With keep, the
// panorama as a new 24-bit image block (free with std::free), cropped to what the frames covered with
// autocrop; null without keep, before any frame or without memory.
uint8_t* pixwork_stitch_stop(PixworkStitcher* stitcher, int keep, int autocrop);
// Stops the stitcher when running and frees it; null is ignored.
void pixwork_stitch_delete(PixworkStitcher* stitcher);
