// FramehubMarkers.h - the marker and overlay texts the engine draws into a live video.
#pragma once

// The engine keeps one marker geometry and one set of overlay texts for the program run; a handle
// draws what was last pushed to it, or the engine's settings while nothing was.

#include <wx/dc.h>

#include <cstdint>

#include "platform/framehub/Framehub.h"

// A geometric marker. Sizes are percent: cross and rectangle widths of the picture's width, heights of
// its height, the radius of half the smaller side. Offsets move the centre by percent of the
// picture's half width and height; rotation is in thousandths of a degree.
struct MarkerGeometry {
    int32_t type;     // 0 none, 1 cross, 2 rectangle, 3 circle, 4 cross and rectangle, 5 cross and circle
    uint32_t colour;  // 0x00BBGGRR
    uint32_t flags;   // bit 0: graduated scale on the cross
    uint32_t size1, size2, size3, size4;
    int32_t offsetX, offsetY;
    int32_t rotation;
};
static_assert(sizeof(MarkerGeometry) == 40);

struct MarkerText {
    int32_t position;    // 1 left top, 2 right top, 3 left bottom, 4 right bottom
    int32_t fontSize;    // 0..6
    int32_t fontWeight;  // 0 normal, 1 bold, 2 heavy
    int32_t background;  // 0 transparent, 1 black, 2 white
    int32_t scaleSize;
    int32_t showScale;
    int32_t showMagnification;
    uint32_t scaleColour;
    int32_t dateType;  // 0 none, 1 short date and time, 2 long date and time, 3 numeric, 4 short, 5 long date
    uint32_t dateColour;
    int32_t showClarity;
    uint32_t clarityColour;
};
static_assert(sizeof(MarkerText) == 48);

void marker_get_geo(MarkerGeometry* geometry);
void marker_set_geo(const MarkerGeometry* geometry);
void marker_get_txt(MarkerText* text);
void marker_set_txt(const MarkerText* text);

// Whether captures of the live video carry the marker and the watermark (on at start), for the run.
int marker_get_captureafter();
void marker_set_captureafter(int on);

// What the handle's live video draws from now on.
void framehub_put_markergeo(FramehubHandle handle, const MarkerGeometry* geometry);
// Whether the handle's live video shows a marker the user may move.
bool framehub_markergeo_can(FramehubHandle handle);
// Moves the centre of the marker the handle draws by (dx, dy) percent of the picture's half width and height,
// at most to the picture's edge, and returns its offset, x in the low and y in the high 32 bits; a zero
// move only reads. 0 without a handle.
int64_t framehub_markergeo_move(FramehubHandle handle, int32_t dx, int32_t dy);
void framehub_put_markertxt(FramehubHandle handle, const MarkerText* text);
// The scale bar of the handle's live video: its length in video pixels with its text, the same for the
// still picture, and the name of the magnification it was computed for. The video bar shows under the
// overlay texts while the texts ask for the scale (showScale), the name while they ask for the
// magnification (showMagnification); a length of 0 shows no bar.
void framehub_set_scale(FramehubHandle handle, int videoLength, const char16_t* videoText, int stillLength,
                        const char16_t* stillText, const char16_t* magnification);
// The ruler tick in video pixels, the step of the graduated cross while positive.
void framehub_set_tick(FramehubHandle handle, int tick);
// Forgets what was pushed to the handle when the handle is released.
void framehub_forget_markers(FramehubHandle handle);

// The text of a date type at the given local time, empty for type 0 or an unknown type.
wxString FormatMarkerDate(int dateType, const wxDateTime& when);
// A sharpness figure of an RGB picture: the mean absolute difference of neighbouring green samples.
double MarkerClarity(const unsigned char* rgb, int width, int height);

// Draws the handle's marker and texts over the picture drawn at (x, y, width, height).
void framehub_draw_markers(FramehubHandle handle, wxDC& dc, int x, int y, int width, int height,
                           const unsigned char* rgb);
