// FramehubDraw - the live video drawn through a device context: nearest-neighbour scaling of the
// BGR frame straight into an RGB image of the destination size.
#include "platform/framehub/FramehubDraw.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include <vector>

#include "platform/framehub/FramehubMarkers.h"
#include "platform/framehub/FramehubOverlays.h"
#include "platform/framehub/LiveSession.h"

namespace {

void ScaleLiveFrame(const LiveFrame& frame, int width, int height, unsigned char* out) {
    std::vector<int> columns(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        columns[static_cast<size_t>(x)] = static_cast<int>(int64_t{x} * frame.width / width) * 3;
    for (int y = 0; y < height; ++y) {
        const int sourceRow = static_cast<int>(int64_t{y} * frame.height / height);
        const uint8_t* row = frame.pixels.data() + static_cast<size_t>(sourceRow) * frame.stride;
        unsigned char* target = out + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            const uint8_t* bgr = row + columns[static_cast<size_t>(x)];
            target[0] = bgr[2];
            target[1] = bgr[1];
            target[2] = bgr[0];
            target += 3;
        }
    }
}

}  // namespace

bool framehub_draw_gdi(FramehubHandle handle, wxDC& dc, int x, int y, int width, int height) {
    if (!handle || width <= 0 || height <= 0) return false;
    wxImage picture(width, height, false);
    const bool drawn = handle->WithLatestFrame([&](const LiveFrame& frame) {
        if (frame.pixels.size() < static_cast<size_t>(frame.stride) * frame.height) return;
        ScaleLiveFrame(frame, width, height, picture.GetData());
    });
    if (!drawn) return false;
    framehub_blend_water(handle, picture.GetData(), width, height);
    dc.DrawBitmap(wxBitmap(picture), x, y, false);
    framehub_draw_markers(handle, dc, x, y, width, height, picture.GetData());
    return true;
}
