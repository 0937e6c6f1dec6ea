// GraphicsSupport.cpp - the cairo renderer behind the graphics-context drawing path and its helpers.
#include "view/GraphicsSupport.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

#include <cmath>

namespace {

struct GraphicsSupportState {
    wxGraphicsRenderer* renderer = nullptr;
    double desktopDpi = 96.0;
};

GraphicsSupportState& GraphicsState() {
    static GraphicsSupportState state;
    return state;
}

wxColour ColourFromRef(uint32_t ref) {
    return wxColour(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

}  // namespace

bool InitDirect2D() {
    GraphicsSupportState& state = GraphicsState();
    state.renderer = wxGraphicsRenderer::GetCairoRenderer();
    if (!state.renderer) return false;
    // A context on a small image proves that cairo works in this process.
    wxImage probe(1, 1);
    std::unique_ptr<wxGraphicsContext> gc(state.renderer->CreateContextFromImage(probe));
    if (!gc) {
        state.renderer = nullptr;
        return false;
    }
    const wxSize ppi = wxScreenDC().GetPPI();
    state.desktopDpi = ppi.x > 0 ? ppi.x : 96.0;
    return true;
}

void ReleaseDirect2D() {
    GraphicsState() = {};
}

bool IsDirect2DReady() {
    return GraphicsState().renderer != nullptr;
}

std::unique_ptr<wxGraphicsContext> CreateGraphicsContextFor(wxDC& dc) {
    wxGraphicsRenderer* renderer = GraphicsState().renderer;
    if (!renderer) return nullptr;
    if (auto* memory = dynamic_cast<wxMemoryDC*>(&dc))
        return std::unique_ptr<wxGraphicsContext>(renderer->CreateContext(*memory));
    if (auto* window = dynamic_cast<wxWindowDC*>(&dc))
        return std::unique_ptr<wxGraphicsContext>(renderer->CreateContext(*window));
    return nullptr;
}

wxGraphicsBitmap CreateGraphicsBitmap(const wxImage& image) {
    wxGraphicsRenderer* renderer = GraphicsState().renderer;
    if (!renderer || !image.IsOk()) return {};
    return renderer->CreateBitmapFromImage(image);
}

std::optional<GraphicsTextFormat> CreateTextFormat(const std::string& family, double size, int weight) {
    return CreateTextFormat(family, size, weight, GraphicsState().desktopDpi);
}

std::optional<GraphicsTextFormat> CreateTextFormat(const std::string& family, double size, int weight,
                                                   double dpi) {
    if (!IsDirect2DReady()) return std::nullopt;
    const double dips = size < 0 ? -size : size * dpi / 72.0;
    return GraphicsTextFormat{family, dips, weight};
}

ViewSize MeasureTextDWrite(const std::string& text, const GraphicsTextFormat& format) {
    wxGraphicsRenderer* renderer = GraphicsState().renderer;
    if (!renderer) return {};
    wxImage canvas(1, 1);
    std::unique_ptr<wxGraphicsContext> gc(renderer->CreateContextFromImage(canvas));
    if (!gc) return {};
    gc->SetFont(renderer->CreateFont(format.sizeDips, wxString::FromUTF8(format.family),
                                     format.weight >= 600 ? wxFONTFLAG_BOLD : wxFONTFLAG_DEFAULT));
    double width = 0, height = 0;
    gc->GetTextExtent(wxString::FromUTF8(text), &width, &height);
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void D2DFillRectF(wxGraphicsContext& gc, double left, double top, double right, double bottom,
                  uint32_t colour) {
    gc.SetPen(wxNullGraphicsPen);
    gc.SetBrush(gc.CreateBrush(wxBrush(ColourFromRef(colour))));
    gc.DrawRectangle(left, top, right - left, bottom - top);
}

void D2DFillRect(wxGraphicsContext& gc, const ViewRect& rect, uint32_t colour) {
    D2DFillRectF(gc, rect.left, rect.top, rect.right, rect.bottom, colour);
}

void D2DFrameRect(wxGraphicsContext& gc, const ViewRect& r, uint32_t topLeft, uint32_t bottomRight) {
    D2DFillRectF(gc, r.left, r.top, r.right - 1, r.top + 1, topLeft);
    D2DFillRectF(gc, r.left, r.top, r.left + 1, r.bottom - 1, topLeft);
    D2DFillRectF(gc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
    D2DFillRectF(gc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
}
