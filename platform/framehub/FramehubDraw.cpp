// FramehubDraw - the live video drawn through a device context: the BGR frame scaled nearest-neighbour, or
// smoothed by the handle's interpolation, straight into an RGB image of the destination size, painted from a
// surface kept for the next paint.
#include "platform/framehub/FramehubDraw.h"

#include <cairo.h>
#include <wx/bitmap.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/framehub/FramehubMarkers.h"
#include "platform/framehub/FramehubOverlays.h"
#include "platform/framehub/LiveSession.h"

namespace {

// Scales the frame to width x height and writes the part of `part` (in scaled coordinates) to `out`.
void ScaleLiveFrame(const LiveFramePixels& frame, int width, int height, const wxRect& part,
                    unsigned char* out) {
    std::vector<int> columns(static_cast<size_t>(part.width));
    for (int x = 0; x < part.width; ++x)
        columns[static_cast<size_t>(x)] = static_cast<int>(int64_t{part.x + x} * frame.width / width) * 3;
    for (int y = 0; y < part.height; ++y) {
        const int sourceRow = static_cast<int>(int64_t{part.y + y} * frame.height / height);
        const uint8_t* row = frame.pixels + static_cast<size_t>(sourceRow) * frame.stride;
        unsigned char* target = out + static_cast<size_t>(y) * part.width * 3;
        for (int x = 0; x < part.width; ++x) {
            const uint8_t* bgr = row + columns[static_cast<size_t>(x)];
            target[0] = bgr[2];
            target[1] = bgr[1];
            target[2] = bgr[0];
            target += 3;
        }
    }
}

// The whole frame scaled to width x height with the smoothing of an interpolation method 1..4.
void SmoothLiveFrame(const LiveFramePixels& frame, int width, int height, int method, unsigned char* out) {
    wxImage source(frame.width, frame.height, false);
    ScaleLiveFrame(frame, frame.width, frame.height, wxRect(0, 0, frame.width, frame.height),
                   source.GetData());
    static const wxImageResizeQuality kQualities[] = {wxIMAGE_QUALITY_BILINEAR, wxIMAGE_QUALITY_BICUBIC,
                                                      wxIMAGE_QUALITY_BOX_AVERAGE, wxIMAGE_QUALITY_HIGH};
    const wxImage scaled = source.Scale(width, height, kQualities[method - 1]);
    std::copy_n(scaled.GetData(), static_cast<size_t>(width) * height * 3, out);
}

// The picture as a surface the toolkit paints from, kept from paint to paint: the bitmap made from a fresh
// picture each paint cost its page faults and two copies (the bitmap, then its surface).
class PaintSurface {
  public:
    PaintSurface() = default;
    PaintSurface(const PaintSurface&) = delete;
    PaintSurface& operator=(const PaintSurface&) = delete;
    ~PaintSurface() {
        if (surface_) cairo_surface_destroy(surface_);
    }

    // The surface holding the width x height RGB pixels `rgb`; null when none could be made.
    cairo_surface_t* Hold(const unsigned char* rgb, int width, int height) {
        if (!surface_ || cairo_image_surface_get_width(surface_) != width ||
            cairo_image_surface_get_height(surface_) != height) {
            if (surface_) cairo_surface_destroy(surface_);
            surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        }
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return nullptr;
        cairo_surface_flush(surface_);
        unsigned char* data = cairo_image_surface_get_data(surface_);
        const auto stride = static_cast<size_t>(cairo_image_surface_get_stride(surface_));
        for (int y = 0; y < height; ++y) {
            // A pixel of the surface is one native word, red in bits 16..23, green 8..15, blue 0..7.
            auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
            const unsigned char* from = rgb + static_cast<size_t>(y) * width * 3;
            for (int x = 0; x < width; ++x, from += 3)
                row[x] = uint32_t{from[0]} << 16 | uint32_t{from[1]} << 8 | from[2];
        }
        cairo_surface_mark_dirty(surface_);
        return surface_;
    }

  private:
    cairo_surface_t* surface_ = nullptr;
};

// Paints the RGB picture with its top left corner at (x, y).
void PaintPicture(wxDC& dc, const wxImage& picture, int x, int y) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    thread_local PaintSurface kept;
    cairo_surface_t* surface =
        cr ? kept.Hold(picture.GetData(), picture.GetWidth(), picture.GetHeight()) : nullptr;
    if (!surface) {
        dc.DrawBitmap(wxBitmap(picture), x, y, false);
        return;
    }
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_set_source_surface(cr, surface, x, y);
    cairo_rectangle(cr, x, y, picture.GetWidth(), picture.GetHeight());
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

bool framehub_draw_gdi(FramehubHandle handle, wxDC& dc, int x, int y, int width, int height) {
    if (!handle || width <= 0 || height <= 0) return false;
    // A video zoomed beyond the target is scaled only where the target shows it.
    const wxRect whole(x, y, width, height);
    const wxSize target = dc.GetSize();
    const wxRect shown = target.x > 0 && target.y > 0 ? whole.Intersect(wxRect(target)) : whole;
    // Nothing of the video inside the target: the frame still counts as drawn, or the engine would
    // hold back its next frame notice.
    if (shown.IsEmpty()) return handle->DrawLatestFrame([](const LiveFramePixels&) {});
    const bool partial = shown != whole;
    const wxRect part(shown.x - x, shown.y - y, shown.width, shown.height);
    // The picture's storage is kept from paint to paint: a fresh one each time costs its page faults.
    thread_local std::vector<unsigned char> storage;
    storage.resize(static_cast<size_t>(part.width) * part.height * 3);
    wxImage picture(part.width, part.height, storage.data(), true);
    const bool drawn = handle->DrawLatestFrame([&](const LiveFramePixels& frame) {
        if (frame.size < static_cast<size_t>(frame.stride) * frame.height) return;
        const int method = handle->Interpolation();
        // Smoothing applies to the whole picture; a zoomed part is taken nearest-neighbour.
        if (method >= 1 && method <= 4 && !partial && (frame.width != width || frame.height != height))
            SmoothLiveFrame(frame, width, height, method, picture.GetData());
        else
            ScaleLiveFrame(frame, width, height, part, picture.GetData());
    });
    if (!drawn) return false;
    // The watermark and the clarity figure are laid out on the whole picture: a part has neither.
    if (!partial) framehub_blend_water(handle, picture.GetData(), width, height);
    PaintPicture(dc, picture, shown.x, shown.y);
    framehub_draw_markers(handle, dc, x, y, width, height, partial ? nullptr : picture.GetData());
    return true;
}
