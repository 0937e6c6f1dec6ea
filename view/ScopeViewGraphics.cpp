// ScopeViewGraphics.cpp - the image view painted through a cairo graphics context: the still
// picture as a graphics bitmap scaled by the context, then the overlays of the DC path on top.
#include <wx/dcgraph.h>
#include <wx/settings.h>

#include <algorithm>

#include "files/PackedDib.h"
#include "measure/objects/Geometry.h"
#include "view/DibImage.h"
#include "view/GraphicsSupport.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"

namespace {

// Deep images go up from the same 8-bit conversions the DC path draws from.
DibBuffer GraphicsDisplayCopy(const uint8_t* image) {
    // Returns null for an image that needs no conversion; the caller then reads the original.
    const int bits = DibHeader(image)->biBitCount;
    if (IsDeepRgbBitCount(bits)) return DibRgb48ToRgb24(image);
    if (IsDeepGreyBitCount(bits)) return DibGray16ToGray8(image);
    return nullptr;
}

// Image rows counted from the top to the bottom-up rows DibPartToImage reads.
ViewRect GraphicsTopDownToStored(const ViewRect& r, int height) {
    // In a picture 100 rows high, rows 10 to 30 from the top are stored rows 70 to 90.
    return {r.left, height - r.bottom, r.right, height - r.top};
}

// The picture with a one-pixel border repeating its edge pixels, so that smoothing at the picture's
// edges reads the picture and not what lies beyond it.
wxImage GraphicsPaddedImage(const wxImage& picture) {
    if (!picture.IsOk()) return {};
    const int w = picture.GetWidth(), h = picture.GetHeight();
    wxImage padded(w + 2, h + 2, false);
    const unsigned char* from = picture.GetData();
    unsigned char* to = padded.GetData();
    for (int y = 0; y < h + 2; ++y) {
        // Clamping repeats the first and last rows. For a height of 3, output rows 0 to 4 take
        // source rows 0, 0, 1, 2, 2. The three copies below fill every byte of the row, which is
        // why the image is created without clearing.
        const unsigned char* row = from + size_t(std::clamp(y - 1, 0, h - 1)) * w * 3;
        unsigned char* out = to + size_t(y) * (w + 2) * 3;
        std::copy(row, row + 3, out);
        std::copy(row, row + size_t(w) * 3, out + 3);
        std::copy(row + size_t(w - 1) * 3, row + size_t(w) * 3, out + size_t(w + 1) * 3);
    }
    return padded;
}

}  // namespace

// Compares the size on screen, not the stored one: with a limit of 4096, a picture shown 5000
// pixels wide is partial and one shown 1500 wide is not, however large it is in memory.
bool CScopeView::GraphicsPictureIsPartial() const {
    if (!m_image) return false;
    const ViewSize shown = m_model.DisplayedSize();
    const int limit = GetViewEnvironment().graphicsMaxBitmap;
    return shown.cx > limit || shown.cy > limit;
}

wxImage CScopeView::MakePartialGraphicsImage(const uint8_t* image, const ViewRect& display, ViewRect& crop) {
    const BitmapInfoHeader& h = *DibHeader(image);
    const int width = h.biWidth, height = int(DibHeight(h));
    const ZoomRatio z = m_model.Zoom();
    const ViewPoint s = ScrollPosition();
    const wxSize client = GetClientSize();
    const int spanX = std::min(client.x, display.Width()), spanY = std::min(client.y, display.Height());
    // Maps the scrolled window back to image pixels, widened by one at the near side and two at
    // the far side to make up for the truncating division and give smoothing its neighbours. At
    // zoom 2:1, scroll 300 and a span of 800, the crop runs from 149 to 552. The 64-bit product
    // avoids overflow, and the intersection keeps the crop inside the picture.
    crop = ViewRect{int(int64_t(z.den) * s.x / z.num) - 1, int(int64_t(z.den) * s.y / z.num) - 1,
                    int(int64_t(z.den) * (s.x + spanX) / z.num) + 2,
                    int(int64_t(z.den) * (s.y + spanY) / z.num) + 2}
               .Intersect({0, 0, width, height});
    if (crop.IsEmpty()) return {};
    wxImage part = DibPartToImage(image, GraphicsTopDownToStored(crop, height));
    // Enlarged parts go up at their own size and the context scales them. Reduced ones are shrunk
    // here first, to at least one pixel each way.
    if (!part.IsOk() || z.num >= z.den) return part;
    part.Rescale(std::max(1, MulDiv(crop.Width(), z.num, z.den)),
                 std::max(1, MulDiv(crop.Height(), z.num, z.den)), wxIMAGE_QUALITY_BILINEAR);
    return part;
}

// Rebuilds the bitmap along with the values DrawGraphics needs to place it. A partial bitmap
// covers just the current scroll position and zoom, so a change of either has to set
// m_gcBitmapDirty.
void CScopeView::UpdateGraphicsBitmap(const ViewRect& display) {
    DibBuffer converted = GraphicsDisplayCopy(m_image.get());
    const uint8_t* source = converted ? converted.get() : m_image.get();
    const BitmapInfoHeader& h = *DibHeader(source);
    const int width = h.biWidth, height = int(DibHeight(h));
    const int limit = GetViewEnvironment().graphicsMaxBitmap;
    wxImage picture;
    m_gcDest = {0, 0, double(display.Width()), double(display.Height())};
    m_gcPartial = GraphicsPictureIsPartial();
    if (m_gcPartial) {
        ViewRect crop;
        picture = MakePartialGraphicsImage(source, display, crop);
        const ZoomRatio z = m_model.Zoom();
        // The destination comes from the crop, in display pixels from the picture's corner. The
        // crop 149 to 552 at 2:1 lands at 298 with a width of 806, so the extra pixels fall
        // outside the window and nothing shifts.
        const double x0 = double(crop.left) * z.num / z.den, y0 = double(crop.top) * z.num / z.den;
        m_gcDest = {x0, y0, double(crop.right) * z.num / z.den - x0,
                    double(crop.bottom) * z.num / z.den - y0};
    } else {
        picture = DibPartToImage(source, {0, 0, width, height});
        // A picture stored larger than the limit but shown within it is reduced to its display
        // size.
        if (picture.IsOk() && (width > limit || height > limit))
            picture.Rescale(display.Width(), display.Height(), wxIMAGE_QUALITY_BILINEAR);
    }
    // This is the size without the added border, which DrawGraphics needs to work out how wide one
    // border pixel is on screen.
    m_gcPictureSize = picture.IsOk() ? picture.GetSize() : wxSize();
    m_gcBitmap = CreateGraphicsBitmap(GraphicsPaddedImage(picture));
    m_gcBitmapDirty = false;
}

void CScopeView::DrawSelectionGraphics(wxGraphicsContext& gc) {
    const ViewRect s = SelectionOutlineRect();
    if (s.IsEmpty()) return;
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    // The lines run along pixel centres, so the dots fall on whole pixels.
    StrokeRectStyled(gc, GraphicsStroke::Dot, highlight, 1, s.left + 0.5, s.top + 0.5, s.Width(), s.Height());
    const int half = GetViewEnvironment().handleHalfSize;
    const int mx = (s.left + s.right) / 2;
    const int my = (s.top + s.bottom) / 2;
    const ViewPoint centres[8] = {{s.left, s.top},     {mx, s.top},    {s.right, s.top},   {s.right, my},
                                  {s.right, s.bottom}, {mx, s.bottom}, {s.left, s.bottom}, {s.left, my}};
    // A stroke of 2 * half along pixel centres covers 2 * half + 1 pixels, the same handle size as
    // in DrawSelectionGdi.
    for (const ViewPoint& c : centres)
        StrokeRectStyled(gc, GraphicsStroke::Solid, highlight, 1, c.x - half + 0.5, c.y - half + 0.5,
                         2 * half, 2 * half);
}

bool CScopeView::DrawGraphics(wxDC& target) {
    std::unique_ptr<wxGraphicsContext> context = CreateGraphicsContextFor(target);
    if (!context) return false;
    auto start = std::chrono::steady_clock::now();
    wxGraphicsContext* gc = context.get();
    // wxGCDC takes over the context. `gc` stays usable only as long as `dc` exists, and both draw
    // on the same surface.
    wxGCDC dc(context.release());

    EraseBackgroundBands(dc);
    const wxSize size = GetClientSize();
    const ViewRect client{0, 0, size.x, size.y};
    const ViewPoint s = ScrollPosition();
    const ViewRect display = GetImageDisplayRect();
    const ViewRect visible = client.Intersect(display.Offset(-s.x, -s.y));
    if (!IsLive() && m_image && !visible.IsEmpty()) {
        if (ShouldDrawImage()) {
            const bool partial = GraphicsPictureIsPartial();
            // A zoom change can move the picture across the size limit without marking the bitmap
            // dirty, so the partial state is compared as well.
            if (m_gcBitmapDirty || partial != m_gcPartial) UpdateGraphicsBitmap(display);
            // A whole picture follows the zoom without a new upload.
            if (!partial) m_gcDest = {0, 0, double(display.Width()), double(display.Height())};
            if (!m_gcBitmap.IsNull()) {
                // The saved state confines the clip and the shift to the picture, so the overlays
                // below start from an unchanged context.
                gc->PushState();
                gc->Clip(visible.left, visible.top, visible.Width(), visible.Height());
                gc->Translate(display.left - s.x, display.top - s.y);
                gc->SetInterpolationQuality(wxINTERPOLATION_GOOD);
                // The bitmap's border of repeated edge pixels lies just outside the picture.
                const double bx = m_gcDest.m_width / m_gcPictureSize.x,
                             by = m_gcDest.m_height / m_gcPictureSize.y;
                gc->DrawBitmap(m_gcBitmap, m_gcDest.m_x - bx, m_gcDest.m_y - by, m_gcDest.m_width + 2 * bx,
                               m_gcDest.m_height + 2 * by);
                gc->PopState();
            }
        }
        // The clip is given in client pixels, so it is set before the origin moves.
        dc.SetClippingRegion(visible.left, visible.top, visible.Width(), visible.Height());
        dc.SetDeviceOrigin(-s.x, -s.y);
        DrawCustomGdi(dc, visible);
        if (!GetViewEnvironment().astronomy) {
            dc.SetDeviceOrigin(display.left - s.x, display.top - s.y);
            dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
            m_layers.DrawForOutput(&dc, false, 0, 0);
        }
        // Measurement objects draw from the picture's corner; the overlays that follow need the
        // scroll offset alone.
        dc.SetDeviceOrigin(-s.x, -s.y);
        DrawSelectionGraphics(*gc);
        DrawManualGridGdi(dc);
        DrawGridOverlayGdi(dc);
        DrawGreyCalibrationGdi(dc);
        DrawCalibrationGdi(dc);
        DrawPixelReadoutGdi(dc);
        DrawManualMarksGdi(dc);
        // Guide lines and the object band may reach beyond the picture, so the clip ends here.
        dc.DestroyClippingRegion();
    }
    dc.SetDeviceOrigin(-s.x, -s.y);
    DrawGuideLinesGdi(dc);
    DrawObjectBand(dc);
    if (m_topDrawing) {
        dc.SetDeviceOrigin(0, 0);
        m_topDrawing(dc);
    }
    LogDrawTiming(start);
    return true;
}
