// Drawing and layout of an object's own label.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include "measure/objects/DrawHelpers.h"
#include "measure/objects/LabelFont.h"
#include "measure/objects/LabelText.h"
#include "measure/objects/Mobj.h"
#include "measure/objects/ObjectLabels.h"

namespace {

// Draws an object's label along two parallel routes, wxDC and wxGraphicsContext, and works out the
// label's rectangle for hit tests. GetLabelAnchors supplies the placing mode and the anchor
// points, and the first anchor is the one used. An object with a common label shows one formatted
// text there; another shows its name there and its own values through the DrawOwnLabel methods.
// UpdateLabelRectGdi repeats these choices without drawing the text, so a change to what is drawn
// has to be made there too.
constexpr uint32_t kForOutput = 0x1;

// The layer's font of the moment (drawing for output), else the shared label font.
const wxFont* LabelFontFor(const MobjLayer* layer) {
    // A font carried by the layer wins. The result can be null when no shared font could be made,
    // which is why the draw methods test it.
    if (layer && layer->LabelFont()) return layer->LabelFont();
    return GetLabelFont();
}

// The name is drawn separately, so its bit is masked out: with only that bit set and no label
// items this is false. An incomplete object has no values to show.
bool HasOwnValues(const Mobj& object) {
    uint64_t nameBit = uint64_t(1) << kLabelName;
    return ((object.labelMix & ~nameBit) != 0 || !object.labelItems.empty()) && object.IsComplete();
}

}  // namespace

// The base has no values of its own to draw. The bool is false when drawing and true when
// UpdateLabelRectGdi calls.
void Mobj::DrawOwnLabelD2D(wxGraphicsContext*, wxColour*, bool, uint32_t) {}
void Mobj::DrawOwnLabelGdi(wxDC&, bool, uint32_t) {}

// Font and text colour must already be set on dc, since the measured size depends on the font.
void Mobj::DrawLabelTextGdi(wxDC& dc, const std::string& text, IPoint anchor, int mode, bool forOutput) {
    wxSize size = MeasureLabelText(dc, text);
    // An empty text measures zero wide and gets neither text nor frame.
    if (size.x <= 0 || size.y <= 0) return;
    IRect rect{anchor.x, anchor.y, anchor.x + size.x, anchor.y + size.y};
    PlaceLabelRect(rect, mode);
    // The corner is read after PlaceLabelRect, so text and frame both follow the placed rectangle.
    DrawLabelLines(dc, text, {rect.left, rect.top});
    if (IsSelected() && !forOutput) DrawLabelFrame(dc, rect);
}

void Mobj::DrawLabelTextD2D(wxGraphicsContext& gc, wxColour& brush, const wxFont& font,
                            const std::string& text, IPoint anchor, int mode, bool forOutput) {
    // The colour goes first because SetFont takes the font and its colour together.
    brush = ColourFromRef(labelColor);
    gc.SetFont(font, brush);
    wxSize size = MeasureLabelText(gc, text);
    if (size.x <= 0) return;
    IRect rect{anchor.x, anchor.y, anchor.x + size.x, anchor.y + size.y};
    PlaceLabelRect(rect, mode);
    DrawLabelLines(gc, text, {rect.left, rect.top});
    if (IsSelected() && !forOutput) DrawLabelFrame(gc, rect);
}

void Mobj::DrawLabelGdi(wxDC& dc, uint32_t flags) {
    const wxFont* font = LabelFontFor(layer);
    if (!ShowsOwnLabel() || !font) return;
    const bool forOutput = (flags & kForOutput) != 0;
    // Font and colour are put back at the end, so the caller can go on drawing with its own. The
    // early return above comes before either is changed.
    wxFont previousFont = dc.GetFont();
    wxColour previousColour = dc.GetTextForeground();
    dc.SetFont(*font);
    dc.SetTextForeground(ColourFromRef(labelColor));
    std::vector<IPoint> anchors;
    std::string text;
    int mode = GetLabelAnchors(anchors);
    if (UsesCommonLabel()) {
        if (FormatLabelText(text) && mode != kLabelNone && !anchors.empty())
            DrawLabelTextGdi(dc, text, anchors.front(), mode, forOutput);
    } else {
        if ((labelMix & (uint64_t(1) << kLabelName)) && FormatName(text)) {
            if (mode != kLabelNone && !anchors.empty())
                DrawLabelTextGdi(dc, text, anchors.front(), mode, forOutput);
            else
                DrawOwnLabelGdi(dc, false, flags);
        }
        if (HasOwnValues(*this)) DrawOwnLabelGdi(dc, false, flags);
    }
    dc.SetFont(previousFont);
    dc.SetTextForeground(previousColour);
}

void Mobj::DrawLabelD2D(wxGraphicsContext& gc, wxColour& brush, uint32_t flags) {
    const wxFont* font = LabelFontFor(layer);
    if (!ShowsOwnLabel() || !font) return;
    const bool forOutput = (flags & kForOutput) != 0;
    std::vector<IPoint> anchors;
    std::string text;
    int mode = GetLabelAnchors(anchors);
    if (UsesCommonLabel()) {
        if (FormatLabelText(text) && mode != kLabelNone && !anchors.empty())
            DrawLabelTextD2D(gc, brush, *font, text, anchors.front(), mode, forOutput);
        return;
    }
    if ((labelMix & (uint64_t(1) << kLabelName)) && FormatName(text) && mode != kLabelNone &&
        !anchors.empty())
        DrawLabelTextD2D(gc, brush, *font, text, anchors.front(), mode, forOutput);
    if (HasOwnValues(*this)) DrawOwnLabelD2D(&gc, &brush, false, flags);
}

void Mobj::UpdateLabelRectGdi(wxDC& dc) {
    // Clearing first means a label with no text or no anchor leaves an empty rectangle, which
    // HitTestLabel rejects.
    labelRect = {};
    ResetOwnLabelRects();
    std::vector<IPoint> anchors;
    int mode = GetLabelAnchors(anchors);
    std::string text;
    bool common = UsesCommonLabel();
    bool hasText = common ? FormatLabelText(text)
                          : ShowsOwnLabel() && (labelMix & (uint64_t(1) << kLabelName)) && FormatName(text);
    if (hasText && mode != kLabelNone && !anchors.empty()) {
        wxSize size = MeasureLabelText(dc, text);
        IRect rect{anchors.front().x, anchors.front().y, anchors.front().x + size.x,
                   anchors.front().y + size.y};
        PlaceLabelRect(rect, mode);
        // Drawing works relative to the layer's origin, while the stored rectangle includes it:
        // left 10 with origin 200 is kept as 210.
        IPoint origin = layer ? layer->Origin() : IPoint{};
        labelRect = {rect.left + origin.x, rect.top + origin.y, rect.right + origin.x,
                     rect.bottom + origin.y};
    }
    if (!common && ShowsOwnLabel() && HasOwnValues(*this)) DrawOwnLabelGdi(dc, true, 0);
}

void Mobj::UpdateLabelRectD2D() {
    // Measuring text needs a device context with a bitmap selected; one pixel is enough because
    // this bitmap is never shown.
    wxBitmap surface(1, 1);
    wxMemoryDC dc(surface);
    if (const wxFont* font = GetLabelFont()) dc.SetFont(*font);
    UpdateLabelRectGdi(dc);
}
