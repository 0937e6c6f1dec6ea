// PixworkSegm.h - the processing component's segmentation calls: counting objects by colour ranges,
// colour cubes, Otsu thresholds and watershed, drawn as an overlay into the image.
#pragma once

#include <cstdint>

// The counting settings of a segmentation run (16 bytes).
struct SegmGlobal {
    int32_t scene;
    // 0 outline, 1 filled, 2 not drawn.
    int32_t outline;
    int32_t fillHoles;
    int32_t cleanBorders;
};
static_assert(sizeof(SegmGlobal) == 16);

// One colour box: inclusive bounds per channel; `invert` makes it an excluding box (28 bytes).
struct ColorRangeEntry {
    int32_t rmin, rmax, gmin, gmax, bmin, bmax;
    int32_t invert;
};
static_assert(sizeof(ColorRangeEntry) == 28);

// The methods of a category.
enum SegmentMethod : int32_t {
    kSegmRgbHistogram = 0,
    kSegmHsvHistogram = 1,
    kSegmColorCube = 2,
    kSegmWatershed = 3,
    kSegmOtsuDark = 4,
    kSegmOtsuBright = 5,
};

// How one category segments (48 bytes). For the HSV method the r slots bound the value, the g slots
// the saturation and the b slots the hue.
struct SegmClassMethod {
    int32_t enable;
    int32_t method;
    int32_t rmin, rmax, gmin, gmax, bmin, bmax;
    int32_t rangeCount;
    int32_t reserved;
    const ColorRangeEntry* ranges;
};
static_assert(sizeof(SegmClassMethod) == 48);

// The fill colour (already scaled to the samples), the limits and the label colour of a category
// (56 bytes).
struct SegmClassFilter {
    int32_t blue, green, red;
    int32_t reserved0;
    double maxArea, minArea, maxPerimeter, minPerimeter;
    uint32_t labelColor;
    int32_t reserved1;
};
static_assert(sizeof(SegmClassFilter) == 56);

// One counted object (48 bytes): its number, its category, its label point (top-down image pixels),
// the mean grey of its pixels, its area in pixels and the length of its outer outline.
struct CountObjectRecord {
    int32_t index;
    int32_t cls;
    float x, y;
    uint8_t unused[8];
    double meanIntensity;
    double area;
    double perimeter;
};
static_assert(sizeof(CountObjectRecord) == 48);

// The largest number of colour boxes one category may hold.
constexpr int32_t kSegmMaxRanges = 4096;
// The most objects a run counts: the separate parts of the categories' masks together, whether their
// limits keep them or not. A run that finds more counts nothing and says so with kSegmTooManyObjects,
// so that a picture of countless specks costs no memory per speck.
constexpr int32_t kSegmMaxObjects = 100000;
constexpr int32_t kSegmTooManyObjects = -2;
// The largest picture a run opens, in pixels: its working images take a few tens of bytes a pixel, so a
// bigger picture is refused (pwx_segm_init gives null) rather than taking gigabytes.
constexpr int64_t kSegmMaxPixels = 40'000'000;

using PwxSegm = struct PwxSegmContext*;

// Opens a run on a 24-bit or deep colour image (three 16-bit samples) of at most kSegmMaxPixels; null
// for other images.
PwxSegm pwx_segm_init(const uint8_t* image, const SegmGlobal* settings);
void pwx_segm_fini(PwxSegm context);
// New settings; the overlay is drawn again. The number of objects, kSegmTooManyObjects, or -1 on bad
// arguments.
int32_t pwx_segm_global(PwxSegm context, uint8_t* image, const SegmGlobal* settings);
// Segments every category (the first that takes a pixel keeps it) and draws the overlay into
// `image`. A negative count segments nothing. The number of objects, kSegmTooManyObjects (the result
// then empty), or -1 on bad arguments.
int32_t pwx_segm_pro(PwxSegm context, uint8_t* image, int32_t count, const SegmClassMethod* methods,
                     const SegmClassFilter* filters);
// Draws one category alone into `image` as a preview; the run's result stays. Returns as
// pwx_segm_pro.
int32_t pwx_segm_render(PwxSegm context, uint8_t* image, const SegmClassMethod* method,
                        const SegmClassFilter* filter);
// The unsegmented input, and the current result, drawn into `image`.
void pwx_segm_inimg(PwxSegm context, uint8_t* image);
void pwx_segm_outimg(PwxSegm context, uint8_t* image);
// Removes category `index` from the result (later ones move down) and redraws.
void pwx_segm_del(PwxSegm context, uint8_t* image, int32_t index);
// The objects (a new array freed with std::free) and the counting region's area; the object count,
// 0 or less when there are none.
int32_t pwx_segm_result(PwxSegm context, double* totalArea, CountObjectRecord** records);
// The counting region, rows from the bottom (y0 = height - bottom, y1 = height - top); all 0 for the
// whole image. Non-zero when the region changed.
int32_t pwx_segm_roi(PwxSegm context, uint8_t* image, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The channel values at a top-down point averaged over (2 * averaging + 1)^2 pixels: red, green, blue
// with `rgb` set, else value, saturation, hue scaled to the channel maximum. Untouched outside.
void pwx_segm_pos(PwxSegm context, int32_t rgb, int32_t x, int32_t y, int32_t averaging, int32_t* out0,
                  int32_t* out1, int32_t* out2);
// Records step `step` after the step shown. A stroke of `count` points (x, y pairs, rows counted from
// the bottom) of two or more cuts the objects along it: its pixels belong to no object in every later
// count of the run while the step is shown or followed, and the overlay is drawn again. A null stroke
// records the start. 0 when recorded.
int32_t pwx_segm_split_add(PwxSegm context, uint8_t* image, const int32_t* points, int32_t count,
                           int32_t step);
// A line from (x0, y0) to (x1, y1), rows counted from the bottom, drawn into a 24-bit or deep colour
// image in the colour (r, g, b) of its samples; other images are left alone.
void pwx_line(uint8_t* image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t r, int32_t g,
              int32_t b);
// Removes recorded step `step` and its cut; the step shown before moves back with it when it came at
// or after the removed one. The run counts again and redraws.
void pwx_segm_split_del(PwxSegm context, uint8_t* image, int32_t step);
// Returns the run to recorded step `step`: the cuts of that step and of the steps recorded before it,
// the categories counted again and redrawn; non-zero when the step is unknown. A step recorded next
// takes the place of the steps after it.
int32_t pwx_segm_split_uid(PwxSegm context, uint8_t* image, int32_t step);

// The histograms of the three channels, `counts` holding three blocks of L values (L = channel maximum
// + 1): red, green, blue, or value, saturation, hue. `starts` receives each block's Otsu threshold in
// the same order. Non-zero without a run.
int32_t pwx_segm_histogram_rgb(PwxSegm context, uint32_t* counts, int32_t* starts);
int32_t pwx_segm_histogram_hsv(PwxSegm context, uint32_t* counts, int32_t* starts);

// The threshold Otsu's method gives a histogram of `levels` bins (the last bin below the threshold
// side "dark" is the result).
int32_t pwx_otsu_threshold(const uint32_t* histogram, int32_t levels);
