// Pixwork.h - the processing component's calls that the program makes (resizing, HDR, stitching,
// registration).
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

// Resamples `source` into `destination`, whose header (size, depth) the caller filled. 24-bit and
// deep colour (three 16-bit samples) images; method -1 area, 0 nearest, 1 bilinear, 2 bicubic,
// 3 area, 4 Lanczos, others bilinear. 0 on success, negative for other depths or shapes.
int32_t pixwork_resizeV1(const uint8_t* source, uint8_t* destination, int method);

// Merges differently exposed images of one size and depth into one image of that depth (exposure
// fusion): 8-bit grey, 24-bit or deep colour (three 16-bit samples). The result is a new image block
// (free with std::free), null when fewer than two images, other depths or sizes are given, or the
// merge fails.
uint8_t* pwx_hdr(const uint8_t* const* images, int count);

// Reports stitching progress (0..100) to `window`.
using PwxProgress = void (*)(void* window, int percent);

// What a stitch made of its images: the stitcher's status and the images (indices into the array given)
// that the panorama holds. The stitcher keeps the largest set of images it can join with confidence and
// leaves the others out.
enum PwxStitchStatus {
    kPwxStitchJoined = 0,
    kPwxStitchTooFewMatches = 1,  // fewer than two images could be matched with confidence
    kPwxStitchNoPlacement = 2,    // the matches give no placement of one image against another
    kPwxStitchNoCameraFit = 3,    // the placements could not be brought together
    kPwxStitchFailed = 4,         // the images could not be read or the panorama not composed
};
struct PwxStitchReport {
    int status = kPwxStitchFailed;
    std::vector<int> joined;
};

// Stitches overlapping 8-bit grey, 24-bit or deep colour images of one depth into a panorama of that
// depth (registered on 8-bit copies; deep originals are warped and feathered at their own depth).
// `wrapType` (projection) 0 plane (a flat specimen moved under the camera: images related by a
// shift), 1 cylindrical, 2 spherical, 3 fisheye, 4 stereographic, 5 Mercator, 6 transverse
// Mercator; `mode` (feature kind) 0; `seamFinder` 0 none, 1 Voronoi, 2 graph cut on colour,
// 3 graph cut on colour and gradient; `exposureCompensation` 0 none, 1 gain, 2 gain blocks;
// `bundleAdjust` 0 ray, 1 reprojection; the confidences in hundredths (1..100); `matchStrength`
// the size the images are registered at, 0.024 megapixels a step (the default 25 gives the stitcher's
// usual 0.6), 0 the stitcher's own; `blendStrength` 0 feathering, else the bands
// of multi-band blending; `direction` straightens the panorama 0 horizontally, 1 vertically, 2 not.
// `cancel` is read between stages (non-zero stops). New image block or null; `report`, when given,
// says what became of the images.
uint8_t* pwx_stitch(int wrapType, int mode, int seamFinder, int exposureCompensation, int bundleAdjust,
                    int matchConf, int confThresh, int blendStrength, int matchStrength,
                    const uint8_t* const* images, int count, int direction, PwxProgress progress,
                    void* window, const std::atomic<int32_t>* cancel, PwxStitchReport* report = nullptr);

// The status of a filter that ran out of memory (E_OUTOFMEMORY).
constexpr int32_t kPwxOutOfMemory = static_cast<int32_t>(0x8007000E);

// Filters that change the image in place: 8-bit grey, 24-bit and, where the command admits it,
// deep colour (three 16-bit samples). 0 on success; negative on failure, kPwxOutOfMemory when
// memory ran out; the image is then as the filter left it.
// Non-local means; both windows odd.
int32_t pwx_nlm(uint8_t* image, float strength, float colourStrength, int templateWindow, int searchWindow);
// Bilateral filter: value domain 1..10 (tens of grey levels), space domain 1..100 (pixels of sigma).
int32_t pwx_bilateral(uint8_t* image, int valueDomain, int spaceDomain);
// Contrast-limited local histogram equalisation, strength 1..200 (tenths of the clip limit).
int32_t pwx_clahe(uint8_t* image, int strength);
// Unsharp mask: blur radius 1..5, threshold 1..255 (8-bit levels), amount 1..255 (tenths).
int32_t pwx_unsharp_mask(uint8_t* image, int radius, int threshold, int amount);
// Sharpening by subtracting the Laplacian.
int32_t pwx_laplaciansharp(uint8_t* image);
// Edge-preserving smoothing of colour images: kind 1 recursive, 2 normalised convolution; spatial
// sigma 0..200, range sigma 0..100 (hundredths).
int32_t pwx_edgepreservingsmooth(uint8_t* image, int kind, int spatialSigma, int rangeSigma);
// Detail enhancement of colour images, sigmas as for the smoothing.
int32_t pwx_detailenhance(uint8_t* image, int spatialSigma, int rangeSigma);

// Index of the image of a focus stack (24-bit pixel rows padded to four bytes, all width by
// height) whose luminance has the highest entropy; negative for no images.
int pwx_entropy(const uint8_t* const* images, int count, int width, int height);

// Registers `moving` to `reference` (24-bit pixel rows of width by height) in place by phase
// correlation of their luminance. 0 when aligned, negative when no shift could be found.
int pwx_matcher(uint8_t* moving, const uint8_t* reference, int width, int height);

// Moves `image` (24-bit pixel rows of width by height) in place by -dx, -dy pixels, as pwx_matcher moves an
// image back by the shift it found: bilinear, the edge pixels repeated. 0, or negative for a bad image.
int pwx_shift(uint8_t* image, int width, int height, double dx, double dy);

// Adaptive Wiener filter: each pixel moves towards its neighbourhood's mean as far as the
// neighbourhood's variance is noise (the image's average local variance).
int32_t pwx_awf(uint8_t* image);
// Deinterlacing: the odd picture rows (the second field) become the average of the rows beside them.
int32_t pwx_deinterlace(uint8_t* image);
// Adaptive multi-scale retinex: lightness against three surround sizes, stretched over the image's
// own spread; colours keep their hue.
int32_t pwx_amsr(uint8_t* image);
// Local colour correction of 8-bit grey and 24-bit images: dark surroundings lift, bright ones lower;
// parameter 1 (strongest) to 100 (weakest).
int32_t pwx_llc(uint8_t* image, int parameter);
// Block-matching denoising of 8-bit grey images: strength 1 (none) upwards, block size an even
// power of two, search window above the block size.
int32_t pwx_bm3d(uint8_t* image, float strength, int blockSize, int searchWindow);
// A grey version of a 24-bit image that keeps the contrast between colours of equal luminance, as a
// new 24-bit image block (free with std::free); null with a negative `status` on failure.
uint8_t* pwx_decolor(const uint8_t* image, int32_t* status);

// Live stacking: frames (24-bit BGR rows of width by height, padded to 4 bytes) handed in with
// pixwork_livestack_add are stacked on the stack's own thread, which hands each result to the callback:
// kind 0 with the stacked frame (same layout) in `result`; 1 a frame with nothing to align on, 2 a deep-sky
// frame without stars, 3 a frame that matches no shift, each without a result. The stack holds the mean of
// its frames up to the number; past it each new frame weighs one number-th.
struct PixworkLiveStack;
using PixworkLiveStackResult = void (*)(void* context, const uint8_t* bits, int32_t width, int32_t height,
                                        int32_t kind, const uint8_t* result);
// Mode 1 additive (the sum, saturated), 2 average; type 1 planet, 2 deep sky. Null for other codes or
// without a callback.
PixworkLiveStack* pixwork_livestack_new(int mode, int type, PixworkLiveStackResult callback, void* context);
// Alignment of every frame to the stack's first, on (1) or off (0); on by default.
void pixwork_livestack_setalign(PixworkLiveStack* stack, int align);
// Frames to stack, 1..99 (others ignored); 10 by default.
void pixwork_livestack_setnum(PixworkLiveStack* stack, int number);
// Starts the stack's thread with an empty stack; 0, or negative when it runs already.
int32_t pixwork_livestack_start(PixworkLiveStack* stack);
// Copies the frame in for stacking; a frame still waiting is replaced. 0, negative when not running.
int32_t pixwork_livestack_add(PixworkLiveStack* stack, const uint8_t* bits, int32_t width, int32_t height);
// Stops the thread after the result in progress; no callback comes after it returns.
void pixwork_livestack_stop(PixworkLiveStack* stack);
// Stops the stack when running and frees it; null is ignored.
void pixwork_livestack_delete(PixworkLiveStack* stack);

// Live focus stacking: frames (24-bit BGR rows of width by height, padded to 4 bytes, 8 bits per sample)
// handed in with pixwork_edf_frame are fused on the fusion's own thread into one picture that is sharp
// wherever a frame was. Method 0 blends every frame weighted per pixel by its local sharpness; methods 1
// and 2 keep per pixel the frame that was sharpest there. After each fused frame the result callback says
// a new result can be read; the error callback reports a failure (kPixworkEdfOutOfMemory when memory ran
// out, else kPixworkEdfFailed), after which no frame is fused. Callbacks run on the fusion's thread.
struct PixworkEdf;
using PixworkEdfResult = void (*)(void* context);
using PixworkEdfError = void (*)(void* context, int32_t code);
constexpr int32_t kPixworkEdfFailed = 1;
constexpr int32_t kPixworkEdfOutOfMemory = 2;
// A negative value -1 - m is method m with its results read as 32-bit pixels (blue, green, red, 255), so
// that method 0 has a wide form too. Null for a value outside -3..2 or without callbacks.
PixworkEdf* pixwork_edf_new(int method, PixworkEdfResult result, PixworkEdfError error, void* context);
// Starts the thread with nothing fused; 0, or negative when it runs already.
int32_t pixwork_edf_start(PixworkEdf* edf);
// Copies a frame in for fusing; a frame still waiting is replaced. A frame of another size starts the
// fusion again. 0; negative when not running or for other depths.
int32_t pixwork_edf_frame(PixworkEdf* edf, const uint8_t* pixels, int32_t width, int32_t height,
                          int32_t bitsPerSample, int32_t flags);
// Copies the current result, rows in the order they came in, into `firstRow` and the rows every `stride`
// bytes after it (negative to fill a bottom-up picture from its last row); 24 or 32 bits per pixel as the
// method says. 0; negative with no result yet or when the result is not width by height.
int32_t pixwork_edf_readdata(PixworkEdf* edf, uint8_t* firstRow, int32_t stride, int32_t width,
                             int32_t height);
// Stops the thread after the frame in progress; no callback starts after it returns.
void pixwork_edf_stop(PixworkEdf* edf);
// Stops the fusion when running and frees it; null is ignored.
void pixwork_edf_delete(PixworkEdf* edf);

// OpenCL for the processing that can use it. Whether an OpenCL device can be had at all; the devices as
// strings in pairs, name then identifier, ended by a null name (each string and then the list freed with
// std::free), null when there are none; whether OpenCL is in use now; switching its use on or off; and the
// device to use, by its identifier, which counts only when given before OpenCL is first used.
bool pwx_has_opencl();
char** pwx_opencl_enum_device();
bool pwx_use_opencl();
void pwx_set_opencl(bool on);
void pwx_opencl_set_device(const char* id);
