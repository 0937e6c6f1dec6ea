// GraphicsSupport.cpp - the cairo renderer behind the graphics-context drawing path and its helpers.
#include "view/GraphicsSupport.h"

#include <cairo.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

#include <cmath>
#include <vector>

namespace {

// Drawing helpers that work through one process-wide state: the cairo renderer, the desktop DPI
// and the table of dash patterns. InitDirect2D fills that state and ReleaseDirect2D empties it; in
// between, contexts, bitmaps and text formats can be made, and outside that span the functions
// that need the state return null, empty or zero results, or draw nothing. Styled strokes go to
// the cairo context beneath the wx one, between a begin and an end helper that save and restore
// its settings. The solid fills use the wx pen and brush instead.
struct GraphicsStrokeStyle {
    std::vector<double> dashes;  // empty: solid
    wxPenCap cap = wxCAP_BUTT;
};

struct GraphicsSupportState {
    wxGraphicsRenderer* renderer = nullptr;
    double desktopDpi = 96.0;
    std::vector<GraphicsStrokeStyle> strokes;  // indexed by GraphicsStroke
};

// Constructed on first use, so a caller that runs before InitDirect2D finds a null renderer, 96
// DPI and no strokes.
GraphicsSupportState& GraphicsState() {
    static GraphicsSupportState state;
    return state;
}

// The lowest byte is red: 0x00FF8000 gives red 0, green 128, blue 255.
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
    // The context is declared after the image and so destroyed before it, as a context on an image
    // must not outlive it.
    std::unique_ptr<wxGraphicsContext> gc(state.renderer->CreateContextFromImage(probe));
    if (!gc) {
        // A null renderer is what marks the path as not ready, so it must not stay set after a
        // failed probe.
        state.renderer = nullptr;
        return false;
    }
    const wxSize ppi = wxScreenDC().GetPPI();
    state.desktopDpi = ppi.x > 0 ? ppi.x : 96.0;
    // Dash lengths in stroke widths. The dots of the flat-capped patterns are one width long, since
    // a flat-capped dot of no length would not show.
    state.strokes = {{{}, wxCAP_BUTT},
                     {{2, 2}, wxCAP_BUTT},
                     {{0, 2}, wxCAP_ROUND},
                     {{2, 2, 1, 2}, wxCAP_BUTT},
                     {{2, 2, 1, 2, 1, 2}, wxCAP_BUTT}};
    return true;
}

// Only the pointer is dropped, since wx owns the renderer. The stroke table empties too, which
// makes BeginStyledStroke refuse every style.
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
    // Client and paint DCs derive from wxWindowDC and come through here.
    if (auto* window = dynamic_cast<wxWindowDC*>(&dc))
        return std::unique_ptr<wxGraphicsContext>(renderer->CreateContext(*window));
    return nullptr;
}

namespace {

// The cairo context behind a graphics context, set up for one shared stroke style; null when the
// path is not ready or the context is not cairo's.
cairo_t* BeginStyledStroke(wxGraphicsContext& gc, GraphicsStroke stroke, const wxColour& colour,
                           double width) {
    const auto& strokes = GraphicsState().strokes;
    const size_t index = size_t(stroke);
    // Also catches the time before InitDirect2D, when the table is empty. Both refusals come
    // before cairo_save, so a null result needs no EndStyledStroke.
    if (index >= strokes.size()) return nullptr;
    auto* cr = static_cast<cairo_t*>(gc.GetNativeContext());
    if (!cr) return nullptr;
    const GraphicsStrokeStyle& style = strokes[index];
    cairo_save(cr);
    // The current path is not part of what cairo_save keeps, so leftovers of earlier drawing would
    // otherwise be stroked as well.
    cairo_new_path(cr);
    cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                          colour.Alpha() / 255.0);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, style.cap == wxCAP_ROUND ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    // A right angle has a miter ratio of about 1.41, above this limit, so cairo bevels the corners
    // of a rectangle.
    cairo_set_miter_limit(cr, 1.0);
    std::vector<double> dashes;
    // Cairo counts dashes in user units, so the pattern is scaled here: {2, 2} at width 3 becomes
    // 6 on, 6 off.
    for (double dash : style.dashes)
        dashes.push_back(dash * width);
    // A count of zero turns dashing off, which is how the solid style is drawn.
    cairo_set_dash(cr, dashes.data(), int(dashes.size()), 0);
    return cr;
}

// Must follow each non-null BeginStyledStroke, or the saved cairo state stays on the stack.
void EndStyledStroke(cairo_t* cr) {
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

void StrokeLineStyled(wxGraphicsContext& gc, GraphicsStroke stroke, const wxColour& colour, double width,
                      double x1, double y1, double x2, double y2) {
    cairo_t* cr = BeginStyledStroke(gc, stroke, colour, width);
    if (!cr) return;
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    EndStyledStroke(cr);
}

void StrokeRectStyled(wxGraphicsContext& gc, GraphicsStroke stroke, const wxColour& colour, double width,
                      double x, double y, double w, double h) {
    cairo_t* cr = BeginStyledStroke(gc, stroke, colour, width);
    if (!cr) return;
    cairo_rectangle(cr, x, y, w, h);
    EndStyledStroke(cr);
}

GraphicsStroke GridStroke(int gridStyle) {
    switch (gridStyle) {
        case 1:
            return GraphicsStroke::Dash;
        case 2:
            return GraphicsStroke::Dot;
        case 3:
            return GraphicsStroke::DashDot;
        default:
            return GraphicsStroke::Solid;
    }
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
    // 9 points at 96 DPI give 9 * 96 / 72 = 12 DIPs, the same as a size of -12.
    const double dips = size < 0 ? -size : size * dpi / 72.0;
    return GraphicsTextFormat{family, dips, weight};
}

ViewSize MeasureTextDWrite(const std::string& text, const GraphicsTextFormat& format) {
    wxGraphicsRenderer* renderer = GraphicsState().renderer;
    if (!renderer) return {};
    wxImage canvas(1, 1);
    std::unique_ptr<wxGraphicsContext> gc(renderer->CreateContextFromImage(canvas));
    if (!gc) return {};
    // Only two weights are told apart when measuring: 600 and above is bold, so 500 measures as
    // regular.
    gc->SetFont(renderer->CreateFont(format.sizeDips, wxString::FromUTF8(format.family),
                                     format.weight >= 600 ? wxFONTFLAG_BOLD : wxFONTFLAG_DEFAULT));
    double width = 0, height = 0;
    gc->GetTextExtent(wxString::FromUTF8(text), &width, &height);
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void D2DFillRectF(wxGraphicsContext& gc, double left, double top, double right, double bottom,
                  uint32_t colour) {
    // Without a pen no outline widens the box. The pen and brush set here stay on the context
    // afterwards.
    gc.SetPen(wxNullGraphicsPen);
    gc.SetBrush(gc.CreateBrush(wxBrush(ColourFromRef(colour))));
    gc.DrawRectangle(left, top, right - left, bottom - top);
}

void D2DFillRect(wxGraphicsContext& gc, const ViewRect& rect, uint32_t colour) {
    D2DFillRectF(gc, rect.left, rect.top, rect.right, rect.bottom, colour);
}

void D2DFrameRect(wxGraphicsContext& gc, const ViewRect& r, uint32_t topLeft, uint32_t bottomRight) {
    // For a box from 0,0 to 10,6 the top line covers columns 0 to 8 and the left line rows 0 to 4.
    // The top right and bottom left corners thus belong to the `bottomRight` colour.
    D2DFillRectF(gc, r.left, r.top, r.right - 1, r.top + 1, topLeft);
    D2DFillRectF(gc, r.left, r.top, r.left + 1, r.bottom - 1, topLeft);
    D2DFillRectF(gc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
    D2DFillRectF(gc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
}
