// The ruler window: scale, grid-line markers, cursor marker and the grid-line drag.
#include "view/ScopeRuler.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

#include "measure/layers/LengthUnits.h"
#include "measure/objects/Geometry.h"
#include "platform/lingo/Lingo.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"
#include "view/geometry/RulerScale.h"

namespace {

// Draws a ruler along one edge of a view and lets the user drag grid lines from its markers. The
// setters store zoom, origin, resolution and mouse position; a paint hands the scale values to
// ComputeRulerTicks and then draws ticks, markers and the cursor line. One class serves both
// orientations by swapping axes through Vertical(). In the manual grid mode a press on a marker
// starts a drag, motion reports positions to the view, and release or loss of the capture ends it
// in EndDrag. Grid lines arrive in screen coordinates and are converted to client ones for drawing
// and hit tests.
constexpr int kRulerLabelOffsetDips = 5;
constexpr int kRulerMinorTickDips = 15;
constexpr int kRulerMarkerDips = 16;

}  // namespace

bool CScopeRuler::Create(wxWindow* parent, int thickness) {
    thickness_ = thickness;
    // wxAutoBufferedPaintDC in OnPaint needs this style, which also stops the toolkit from erasing
    // the background first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxWindow::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE)) return false;
    // Read before the fonts are made, since Dips scales their heights by dpi_.
    dpi_ = ScreenDpi();
    font_ = wxFont(wxFontInfo(wxSize(0, Dips(12))).Family(wxFONTFAMILY_SWISS));
    exponentFont_ = wxFont(wxFontInfo(wxSize(0, Dips(7))).Family(wxFONTFAMILY_SWISS));
    Bind(wxEVT_PAINT, &CScopeRuler::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CScopeRuler::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CScopeRuler::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CScopeRuler::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CScopeRuler::OnCaptureLost, this);
    Bind(wxEVT_RIGHT_DOWN, &CScopeRuler::OnRightDown, this);
    return true;
}

int CScopeRuler::ScreenDpi() const {
    const int dpi = GetDPI().y;
    return dpi > 0 ? dpi : kRulerDefaultDpi;
}

// Rounds to the nearest pixel: with a default of 96, 15 dips at 120 dpi are 18.75 and become 19.
int CScopeRuler::Dips(int dips) const {
    return MulDiv(dips, dpi_, kRulerDefaultDpi);
}

double CScopeRuler::CurrentUnitsPerMetre() const {
    if (CurrentLengthUnit() == 0) return 0;
    const double scale = CurrentLengthUnitEntry().scale;
    // A unit without a positive scale is treated like pixels.
    return scale > 0 ? scale : 0;
}

void CScopeRuler::SetOrigin(ViewPoint origin) {
    // Movement across the ruler leaves its scale where it is, so a vertical scroll costs the top
    // ruler no repaint. The origin is stored in either case.
    const bool changed = Vertical() ? origin.y != origin_.y : origin.x != origin_.x;
    origin_ = origin;
    if (changed) Refresh(false);
}

// The strip has an odd width to be centred on the position: halfWidth 1 at 50 covers 49 to 51.
wxRect CScopeRuler::StripAt(int at, int halfWidth) const {
    return Vertical() ? wxRect(0, at - halfWidth, thickness_, 2 * halfWidth + 1)
                      : wxRect(at - halfWidth, 0, 2 * halfWidth + 1, thickness_);
}

void CScopeRuler::SetCursorMarker(ViewPoint screen, bool shown) {
    // The strip at the old position is invalidated before cursor_ moves, or the previous line
    // would stay on the screen.
    if (cursorShown_) RefreshRect(StripAt(Vertical() ? cursor_.y : cursor_.x, 1), false);
    cursorShown_ = shown;
    if (!shown) return;
    const wxPoint client = ScreenToClient(wxPoint(screen.x, screen.y));
    cursor_ = {client.x, client.y};
    RefreshRect(StripAt(Vertical() ? cursor_.y : cursor_.x, 1), false);
}

// Also guards view_: the marker drawing, hit tests and drag start use the view after this has
// answered true.
bool CScopeRuler::ManualGridMode() const {
    return view_ && view_->GetGridMode() == GridManual;
}

void CScopeRuler::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    // The bounding box of the invalid area limits the background fill, and the drawing code uses
    // it to skip strokes and icons outside it.
    const wxRect clip = GetUpdateRegion().GetBox();
    if (clip.IsEmpty()) return;
    dpi_ = ScreenDpi();
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(clip);
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    dc.SetTextForeground(text);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetPen(wxPen(text, 1));
    dc.SetFont(font_);
    const wxSize client = GetClientSize();
    RulerScaleInput in;
    in.vertical = Vertical();
    in.zoom = zoom_;
    in.resolution = resolution_;
    in.unitsPerMetre = CurrentUnitsPerMetre();
    in.origin = Vertical() ? origin_.y : origin_.x;
    in.extent = Vertical() ? client.y : client.x;
    in.thickness = thickness_;
    in.dpi = dpi_;
    for (const RulerTick& tick : ComputeRulerTicks(in))
        DrawTick(dc, tick.position, tick.value, tick.major, tick.exponent, clip);
    DrawMarkers(dc, clip);
    // DrawMarkers may leave its own pen selected, so the text colour is set again for the edge
    // line.
    dc.SetPen(wxPen(text, 1));
    // The edge line lies on the side next to the image. On the top ruler it starts at T - 1, which
    // leaves the corner before it free.
    if (Vertical())
        dc.DrawLine(client.x - 1, 0, client.x - 1, client.y);
    else
        dc.DrawLine(thickness_ - 1, client.y - 1, client.x, client.y - 1);
}

void CScopeRuler::DrawTick(wxDC& dc, int at, int value, bool major, int exponent, const wxRect& clip) {
    const int T = thickness_;
    const int L = Dips(kRulerLabelOffsetDips);
    const std::string label = major ? FormatRulerLabel(value, exponent) : std::string();
    if (!Vertical()) {
        // Positions before T fall into the corner of the top ruler and are dropped; a tick exactly
        // at T moves one pixel left, onto the start of the edge line.
        if (at < T) return;
        const int x = at == T ? T - 1 : at;
        // A tick grows from the image side outwards. With T 20 at the default dpi a minor tick
        // runs from 19 towards 15 and a major one from 19 towards 1.
        if (clip.GetLeft() < x + 1 && x - 1 < clip.GetRight() + 1)
            dc.DrawLine(x, T - 1, x, major ? 1 : Dips(kRulerMinorTickDips));
        if (!major) return;
        const wxString text = wxString::FromUTF8(label);
        dc.DrawText(text, x + L, 1);
        // Exponents from -3 to 3 get no power suffix.
        if (value != 0 || std::abs(exponent) < 4) return;
        // The zero label of a scale in large powers of ten names the power: "(x10" ⁿ ")".
        int after = x + L + dc.GetTextExtent(text).x + 2;
        const wxString times = wxString::FromUTF8("(" + lingo_string_utf8("ids_mul") + "10");
        dc.DrawText(times, after, 1);
        // Each piece starts where the one before it ends, so its width is measured while the font
        // it was drawn in is still selected. Changing the font earlier would shift the rest.
        after += dc.GetTextExtent(times).x + 1;
        dc.SetFont(exponentFont_);
        const wxString power = wxString::Format("%d", exponent);
        dc.DrawText(power, after, 1);
        after += dc.GetTextExtent(power).x + 1;
        dc.SetFont(font_);
        dc.DrawText(")", after, 1);
        return;
    }
    if (clip.GetTop() < at + 1 && at - 1 < clip.GetBottom() + 1)
        dc.DrawLine(T, at, major ? 1 : Dips(kRulerMinorTickDips), at);
    if (!major) return;
    const wxString text = wxString::FromUTF8(label);
    // Measured unrotated: the text height becomes the width of the box and the text width its
    // height.
    const wxSize extent = dc.GetTextExtent(text);
    const int h = extent.y;
    // Rotated a quarter turn clockwise the text runs downwards with its top towards the right,
    // between x 1 and h + 1 so that it stays inside the ruler.
    const wxRect box(1, at + L, h, extent.x);
    // The text turns about its own top left corner, which therefore sits at the right, at h + 1,
    // and the glyphs reach back to x 1.
    if (box.Intersects(clip)) dc.DrawRotatedText(text, h + 1, at + L, 270);
}

void CScopeRuler::DrawMarkerIcon(wxDC& dc, int at, bool origin) {
    // A small arrowhead pointing into the image; the origin marker is hollow.
    const int size = Dips(kRulerMarkerDips);
    const int half = size / 2;
    // With T 20, size 16 and a position of 50, the left ruler's points are (6, 45), (18, 50) and
    // (6, 55).
    wxPoint points[3];
    if (Vertical()) {
        const int left = thickness_ - size;
        points[0] = {left + 2, at - half + 3};
        points[1] = {left + size - 2, at};
        points[2] = {left + 2, at + half - 3};
    } else {
        const int top = thickness_ - size;
        points[0] = {at - half + 3, top + 2};
        points[1] = {at, top + size - 2};
        points[2] = {at + half - 3, top + 2};
    }
    dc.SetPen(wxPen(wxColour(0, 0, 128), 1));
    dc.SetBrush(origin ? *wxWHITE_BRUSH : wxBrush(wxColour(0, 0, 128)));
    dc.DrawPolygon(3, points);
}

void CScopeRuler::DrawMarkers(wxDC& dc, const wxRect& clip) {
    const int T = thickness_;
    const int size = Dips(kRulerMarkerDips);
    auto boxAt = [&](int at) {
        return Vertical() ? wxRect(T - size, at - size / 2, size, size)
                          : wxRect(at - size / 2, T - size, size, size);
    };
    if (ManualGridMode()) {
        // The origin marker sits at the start of the scale: 0 on the left ruler, T on the top one,
        // just past the corner.
        const int originAt = Vertical() ? 0 : T;
        const wxRect originBox = Vertical() ? wxRect(T - size, -Dips(8), size, Dips(16)) : boxAt(originAt);
        if (originBox.Intersects(clip)) DrawMarkerIcon(dc, originAt, true);
        if (dragActive_) {
            // dragPosition_ is a screen coordinate along the ruler. The other axis is passed as 0
            // and its converted value is ignored.
            const wxPoint p =
                ScreenToClient(Vertical() ? wxPoint(0, dragPosition_) : wxPoint(dragPosition_, 0));
            const int at = Vertical() ? p.y : p.x;
            if (boxAt(at).Intersects(clip)) DrawMarkerIcon(dc, at, false);
        }
        const std::vector<int> lines =
            Vertical() ? view_->GetHorzGridLinesScreenY() : view_->GetVertGridLinesScreenX();
        for (int screen : lines) {
            const wxPoint p = ScreenToClient(Vertical() ? wxPoint(0, screen) : wxPoint(screen, 0));
            const int at = Vertical() ? p.y : p.x;
            // Lines scrolled into the corner of the top ruler get no marker; the left ruler has no
            // corner to keep free.
            if (!Vertical() && at < T) continue;
            if (boxAt(at).Intersects(clip)) DrawMarkerIcon(dc, at, false);
        }
    }
    // Drawn after the markers so that the dotted line stays visible across them.
    if (!cursorShown_) return;
    const wxSize client = GetClientSize();
    dc.SetPen(wxPen(wxColour(255, 0, 0), 1, wxPENSTYLE_DOT));
    if (Vertical())
        dc.DrawLine(Dips(8), cursor_.y, client.x, cursor_.y);
    else
        dc.DrawLine(cursor_.x, Dips(8), cursor_.x, client.y);
}

int CScopeRuler::HitMarker(wxPoint point) const {
    auto hit = [&](int at) {
        return Vertical() ? HitVertRulerMarker(point.x, point.y, at, thickness_, dpi_)
                          : HitHorzRulerMarker(point.x, point.y, at, thickness_, dpi_);
    };
    // The origin marker is tested first and wins where a line's marker overlaps it; among the
    // lines the lowest index wins.
    if (hit(Vertical() ? 0 : thickness_)) return -1;
    const std::vector<int> lines =
        Vertical() ? view_->GetHorzGridLinesScreenY() : view_->GetVertGridLinesScreenX();
    for (size_t i = 0; i < lines.size(); ++i) {
        const wxPoint p = ScreenToClient(Vertical() ? wxPoint(0, lines[i]) : wxPoint(lines[i], 0));
        if (hit(Vertical() ? p.y : p.x)) return int(i);
    }
    return -2;
}

// The view takes the focus even when no menu follows. During a grid-line drag the menu stays away.
void CScopeRuler::OnRightDown(wxMouseEvent& event) {
    if (view_) view_->SetFocus();
    const auto& show = GetViewEnvironment().showRulerMenu;
    if (!show || dragActive_) return;
    const wxPoint screen = ClientToScreen(event.GetPosition());
    show(this, {screen.x, screen.y});
}

void CScopeRuler::OnLeftDown(wxMouseEvent& event) {
    if (view_) view_->SetFocus();
    if (!ManualGridMode() || dragActive_) return;
    const int hit = HitMarker(event.GetPosition());
    if (hit == -2) return;
    wxPoint start = ClientToScreen(event.GetPosition());
    // A marker can be hit a little beside its line, so the drag starts from the line's own
    // position: a line at 400 grabbed at 403 starts at 400 and does not jump. A drag from the
    // origin marker starts at the mouse.
    if (hit >= 0) {
        const std::vector<int> lines =
            Vertical() ? view_->GetHorzGridLinesScreenY() : view_->GetVertGridLinesScreenX();
        start = Vertical() ? wxPoint(start.x, lines[hit]) : wxPoint(lines[hit], start.y);
    }
    // The capture keeps motion and release coming to the ruler while the mouse is over the image.
    CaptureMouse();
    dragActive_ = true;
    // The hit is an index into the screen list, which the view translates into its own record; -1
    // stands for a drag from the origin marker.
    dragRecord_ = hit >= 0 ? view_->GridLineIndexToRecord(hit, !Vertical()) : -1;
    dragPosition_ = Vertical() ? start.y : start.x;
    // The top ruler drags vertical lines and the left one horizontal lines, hence the negated flag
    // in the calls to the view.
    view_->BeginGridLineDrag(dragPosition_, !Vertical());
}

void CScopeRuler::OnMotion(wxMouseEvent& event) {
    const wxPoint point = event.GetPosition();
    if (!dragActive_) {
        const bool overMarker = ManualGridMode() && HitMarker(point) != -2;
        SetCursor(overMarker ? wxCursor(Vertical() ? wxCURSOR_SIZENS : wxCURSOR_SIZEWE) : wxNullCursor);
        return;
    }
    const int size = Dips(kRulerMarkerDips);
    auto markerBox = [&](int screen) {
        const wxPoint p = ScreenToClient(Vertical() ? wxPoint(0, screen) : wxPoint(screen, 0));
        return StripAt(Vertical() ? p.y : p.x, size / 2);
    };
    // Invalidates the marker at the old position while dragPosition_ still holds it; the new one
    // follows after the update.
    RefreshRect(markerBox(dragPosition_), false);
    // Before the start of the scale the drag is not followed, and the line keeps its last
    // position.
    if (Vertical() ? point.y < 0 : point.x < thickness_) return;
    const wxPoint screen = ClientToScreen(point);
    const int now = Vertical() ? screen.y : screen.x;
    // The view gets the new and the previous position, so dragPosition_ may change only after this
    // call.
    view_->MoveGridLineDrag(now, dragPosition_, !Vertical());
    dragPosition_ = now;
    RefreshRect(markerBox(dragPosition_), false);
}

void CScopeRuler::EndDrag() {
    if (!dragActive_) return;
    // Cleared before the view is called, so a further end, such as a lost capture after the
    // release, finds nothing to do.
    dragActive_ = false;
    view_->EndGridLineDrag(dragPosition_, dragRecord_, !Vertical());
    Refresh(false);
}

void CScopeRuler::OnLeftUp(wxMouseEvent&) {
    // wxWidgets asserts when a window releases a mouse it has not captured, and a release can
    // arrive without a drag.
    if (HasCapture()) ReleaseMouse();
    EndDrag();
}

// The capture is already gone here, so there is nothing to release. wxWidgets requires this event
// to be handled by a window that captures the mouse.
void CScopeRuler::OnCaptureLost(wxMouseCaptureLostEvent&) {
    EndDrag();
}
