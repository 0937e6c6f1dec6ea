// FramehubEngine.h - property calls of the engine's own device families (fbs, his, sam), and the region of
// interest, mirrors, negative and colour or grey video of its own devices.
#pragma once

// Each family numbers its properties its own way; every call takes the live handle of an opened
// engine device (kind 3) and answers an HRESULT: E_NOTIMPL when the handle is not a device of that
// family, E_INVALIDARG for a property it lacks or a value it refuses.

#include <cstdint>

#include "platform/framehub/Framehub.h"

int32_t framehub_get_fbs(FramehubHandle handle, int32_t property, int32_t* value);
int32_t framehub_put_fbs(FramehubHandle handle, int32_t property, int32_t value);
// The sharpness and denoise of an fbs device, each 0 to 7 (defaults 3 and 5).
enum FbsPictureProperty : int32_t { kFbsPictureMode = 1, kFbsSharpness = 65, kFbsDenoise = 73 };

int32_t framehub_get_his(FramehubHandle handle, int32_t property, int32_t* value);
int32_t framehub_put_his(FramehubHandle handle, int32_t property, int32_t value);
int32_t framehub_range_his(FramehubHandle handle, int32_t property, int32_t* minimum, int32_t* maximum,
                           int32_t* defaultValue);

int32_t framehub_get_sam(FramehubHandle handle, int32_t property, int32_t* value);
int32_t framehub_put_sam(FramehubHandle handle, int32_t property, int32_t value);
int32_t framehub_range_sam(FramehubHandle handle, int32_t property, int32_t* minimum, int32_t* maximum,
                           int32_t* defaultValue);
// The level range of a sam device: writing 0 to kSamAutoLevel levels once from the latest frame; the low
// and the high levels hold blue, green, red and luminance, a byte each from the lowest.
enum SamLevelProperty : int32_t { kSamAutoLevel = 25, kSamLevelLow = 26, kSamLevelHigh = 27 };
// The mirrors of each family's devices, left-right and top-bottom: 0 or 1, the same mirror bits that
// framehub_put_flip sets. A sam device reports a change of them with the flip event.
enum FbsMirrorProperty : int32_t { kFbsMirrorLeftRight = 3, kFbsMirrorTopBottom = 4 };
enum HisMirrorProperty : int32_t { kHisMirrorLeftRight = 2, kHisMirrorTopBottom = 3 };
enum SamMirrorProperty : int32_t { kSamMirrorLeftRight = 22, kSamMirrorTopBottom = 21 };
// The camera event bit of a sam device whose mirrors changed.
constexpr uint32_t kSamEventFlip = 0x20;
// The level of the lamp built into a sam device (0..255) and into a his device from version 10 (0..100).
constexpr int32_t kSamLightSource = 39;
constexpr int32_t kHisLightSource = 51;

// The focus motor of a his device whose family word carries the autofocus bit: its position (range with
// default), its AF mode (0 manual, 1 auto, 2 once, 3 conjugate calibration) and the focus distance range
// in micrometres; the focus state that the live view shows (0 none, 1 focused, 2 focusing, 3 out of focus).
enum HisFocusProperty : int32_t {
    kHisFocus = 33,
    kHisFocusMode = 34,
    kHisFocusState = 36,
    kHisFocusDistance = 37
};
// The zoom of a his device whose family word carries the zoom-lens bit, in tenths of a magnification (range
// with default); on such a device AF mode 3 is a Reset that brings zoom and focus back to their defaults.
constexpr int32_t kHisZoom = 52;

// The lens of a his device whose family word carries the lens bit: the lens AF mode written (0 calibrate,
// 1 manual, 2 once, 3 auto) and the state read (1 manual, 2 a one-shot run going on, 3 auto); the focal
// length in millimetres; the F-number indexes (low byte the smallest, next byte the largest) and the
// current one; the focus position and maximum; the lens id and its manual-focus mark; the fixed working
// distance flag and its near and far limits.
enum HisLensProperty : int32_t {
    kHisLensMode = 54,
    kHisLensFocal = 55,
    kHisLensApertureRange = 56,
    kHisLensAperture = 57,
    kHisLensFocus = 58,
    kHisLensFocusMaximum = 59,
    kHisLensId = 60,
    kHisLensManualFocus = 61,
    kHisLensFixedDistance = 62,
    kHisLensNear = 63,
    kHisLensFar = 64,
};
enum HisLensMode : int32_t { kHisLensCalibrate = 0, kHisLensManual = 1, kHisLensOnce = 2, kHisLensAuto = 3 };

// The live histograms of a sam device: four arrays of 256 counts (luminance, red, green, blue) handed to the
// callback on the engine's thread with every frame; a null callback removes it, after a call in progress
// has ended. E_NOTIMPL for any other handle.
using FramehubHistogramCallback = void (*)(const uint32_t* histograms[4], void* context);
int32_t framehub_hist_sam(FramehubHandle handle, FramehubHistogramCallback callback, void* context);

// The region of interest of an engine device's video (x, y, width, height; four zeros for the whole
// frame): HRESULTs, E_NOTIMPL for a handle without an engine device of its own, E_INVALIDARG for a region
// outside the video frame. Reading gives the whole frame while there is no region.
int32_t framehub_put_roi(FramehubHandle handle, int32_t x, int32_t y, int32_t width, int32_t height);
int32_t framehub_get_roi(FramehubHandle handle, int32_t* x, int32_t* y, int32_t* width, int32_t* height);

// Mirror bits of an engine device (1 left-right, 2 top-bottom; 0 without one); writing changes only the
// bits in `mask`.
uint32_t framehub_get_flip(FramehubHandle handle);
int32_t framehub_put_flip(FramehubHandle handle, uint32_t bits, uint32_t mask);

// The negative of an engine device, of a plain video-class device (whose frames the engine inverts) or of a
// network camera (its library's): 0 or 1 (0 without one), and an HRESULT for writing it.
int32_t framehub_get_negative(FramehubHandle handle);
int32_t framehub_put_negative(FramehubHandle handle, int32_t on);

// Colour or grey video of an engine device: nonzero for grey (0 without one), and an HRESULT for writing
// 0 (colour) or 1 (grey).
int32_t framehub_get_chrome(FramehubHandle handle);
int32_t framehub_put_chrome(FramehubHandle handle, int32_t grey);
