// LiveAreas.h - the measuring areas over the live video and the focus zone outline.
#pragma once

// The rectangles the camera measures in (auto exposure, white balance, black balance, focus), the ROI
// selection and the grey-calibration area, in video coordinates; their defaults, their reading back from
// a driver camera and their client-pixel form; and the focus zone a click selects.

#include <array>
#include <cstdint>
#include <string>

#include "capture/LiveVideoGeometry.h"
#include "driver/include/zenvoycam.h"

enum LiveAreaIndex : int {
    kAreaAutoExposure = 0,
    kAreaWhiteBalance = 1,
    kAreaRoiSelection = 2,
    kAreaBlackBalance = 3,
    kAreaGreyCalibration = 4,
    kAreaFocus = 6,
    kLiveAreaSlots = 7,
};

struct LiveAreas {
    std::array<LiveRect, kLiveAreaSlots> rect{};
    std::array<bool, kLiveAreaSlots> shown{};
};

// The default of a measuring area inside the camera's ROI rectangle (sensor coordinates): inset by 10 %
// under 64 pixels, 20 % under 128, 30 % under 256, else 40 % on each side.
LiveRect DefaultLiveArea(const LiveRect& roi);
// Whether `area` lies inside `outer`, edges included.
bool LiveAreaInside(const LiveRect& area, const LiveRect& outer);

// Re-reads the areas of a driver camera into video coordinates; an area outside the camera's ROI is
// replaced by its default, which is sent to the camera and read back.
void SyncDriverLiveAreas(ICam* camera, bool colour, bool supportsFocus, const LiveVideoGeometry& g,
                         const CameraTransform& t, LiveAreas& areas);

// An area in client pixels of the zoomed picture (origin at its top-left), truncated towards zero.
LiveIntRect LiveAreaClientRect(const LiveVideoGeometry& g, int index, const LiveRect& area);

// The zone of a click at (x, y) displayed video pixels in a grid of columns x rows; column and row stay
// inside the grid. -1 without a grid or with zones under one pixel.
int FocusZoneAtPoint(double x, double y, int columns, int rows, int videoWidth, int videoHeight);
// A network camera's zone grid word: columns in bits 16..23, rows in bits 0..15.
int NetFocusZoneColumns(uint32_t grid);
int NetFocusZoneRows(uint32_t grid);
// The text key of a network camera's focus state (1 focused ... 5 down), or null.
const char* NetFocusStateKey(int code);
// The text key of an autofocus result: 1 focused, 2 defocused, 3 too close, 4 too far, 5 to 8 focusing;
// null for other codes.
const char* FocusResultKey(int code);
// The text key of the live view's focus status for the autofocus state `code`: a network camera whose
// flags have any of 0x18100, and an engine device with a his version of 40 or more, read it as a state
// (NetFocusStateKey); an engine device with a focus area as a result (FocusResultKey); other cameras show
// none.
const char* FocusStatusKey(int kind, uint32_t netFlags, int hisVersion, bool focusArea, uint32_t code);
// The caption of the focus area: `focus` (the focus text), then `state` when it is not empty, then the
// focus value sum / luminance and the luminance while the luminance is not zero; a focus value beyond 32
// bits shows as the largest 32-bit value.
std::string FocusAreaCaption(const std::string& focus, const std::string& state, uint64_t focusSum,
                             uint32_t luminance);
// The outline of the selected zone in client pixels (picture at left, top); false when there is none to
// draw: no selection, no grid, or 3000 ms or more since the selection.
bool FocusZoneOutline(int index, int columns, int rows, int64_t elapsedMs, const LiveVideoGeometry& g,
                      int left, int top, LiveIntRect* out);
