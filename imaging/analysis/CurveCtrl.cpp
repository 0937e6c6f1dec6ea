// CurveCtrl.cpp - drawing and mouse handling of the tone-curve editor.
#include "imaging/analysis/CurveCtrl.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

// Draws one channel of the shared CurveState and edits it with the mouse. A left press selects or
// adds a point, or starts a freehand stroke; motion changes the state while the mouse is captured;
// the release previews the result. Mouse positions count rows downwards while curve points count
// output levels upwards, so the handlers flip y with kTopLevel before they touch points, but pass
// rows unflipped to the freehand stroke. The state is held by reference and must outlive the
// control.
constexpr int kCurveGridParts = 8;
constexpr int kCurvePointHalf = 2;
const wxColour kCurveGridColour(128, 128, 128);
// The pen of each channel: all, red, green, blue.
const wxColour kCurvePens[kCurveChannels] = {*wxBLACK, wxColour(255, 0, 0), wxColour(0, 255, 0),
                                             wxColour(0, 0, 255)};

}  // namespace

CCurve3Ctrl::CCurve3Ctrl(wxWindow* parent, wxWindowID id, CurveState& state)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE), state_(state) {
    // wxAutoBufferedPaintDC needs this style; OnPaint then covers the whole client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const wxSize side = FromDIP(wxSize(kSide, kSide));
    SetInitialSize(side);
    SetMinSize(side);
    Bind(wxEVT_PAINT, &CCurve3Ctrl::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CCurve3Ctrl::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CCurve3Ctrl::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CCurve3Ctrl::OnLeftUp, this);
    Bind(wxEVT_RIGHT_UP, &CCurve3Ctrl::OnRightUp, this);
    // wxWidgets expects a window that captures the mouse to handle losing it. The drag ends here
    // without a preview.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { selected_ = -1; });
}

// Output levels grow upwards, pixels downwards: at 100 % scaling, level 0 at output 255 is pixel
// (2, 2) and at output 0 it is (2, 257).
wxPoint CCurve3Ctrl::ClientPointOf(int input, int output) const {
    return FromDIP(wxPoint(kMargin + input, kMargin + kTopLevel - output));
}

// The result is not limited to the plot: a position in the margin or outside the window gives
// values below 0 or above 255.
CurvePoint CCurve3Ctrl::PlotPosition(const wxPoint& client) const {
    const wxPoint units = ToDIP(client);
    return {units.x - kMargin, units.y - kMargin};
}

void CCurve3Ctrl::NotifyPreview() {
    // Without a preview callback the tables are not recomputed here either.
    if (state_.preview && ComputeAllTables(state_)) state_.preview(state_);
}

void CCurve3Ctrl::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(wxRect(size));
    if (state_.grid) {
        dc.SetPen(wxPen(kCurveGridColour));
        for (int i = 1; i < kCurveGridParts; ++i) {
            dc.DrawLine(size.x * i / kCurveGridParts, 0, size.x * i / kCurveGridParts, size.y);
            dc.DrawLine(0, size.y * i / kCurveGridParts, size.x, size.y * i / kCurveGridParts);
        }
    }
    // The clamp keeps the state's channel number inside the pen and table arrays.
    const int channel = std::clamp(state_.channel, 0, kCurveChannels - 1);
    dc.SetPen(wxPen(kCurvePens[channel]));
    dc.SetBrush(wxBrush(kCurvePens[channel]));
    std::vector<wxPoint> line;
    // Freehand mode draws the stored table as it is; curve mode replaces this pointer below with a
    // table traced from the points, or with null.
    const std::array<int, kLevelBins>* table = &state_.freehand[size_t(channel)];
    std::array<int, kLevelBins> computed;
    if (state_.mode == CurveState::kCurveMode) {
        for (const CurvePoint& p : state_.points[size_t(channel)]) {
            const wxPoint at = ClientPointOf(p.x, p.y);
            const int half = FromDIP(kCurvePointHalf);
            dc.DrawRectangle(at.x - half, at.y - half - 1, 2 * half + 1, 2 * half + 1);
        }
        // A curve that cannot be traced is left undrawn.
        table = ComputeChannelTable(state_.points[size_t(channel)], computed) ? &computed : nullptr;
    }
    if (!table) return;
    for (int i = 0; i < kLevelBins; ++i)
        line.push_back(ClientPointOf(i, (*table)[size_t(i)]));
    dc.DrawLines(int(line.size()), line.data());
}

void CCurve3Ctrl::OnLeftDown(wxMouseEvent& event) {
    // GetCapture covers every window of the program, so a press during a running drag is ignored.
    if (GetCapture()) return;
    const CurvePoint at = PlotPosition(event.GetPosition());
    if (state_.mode == CurveState::kCurveMode) {
        AddOrSelectCurvePoint(state_, {at.x, kTopLevel - at.y}, selected_);
        Refresh(false);
    } else {
        last_ = at;
    }
    // With the capture, the drag goes on outside the window, and OnMotion can tell its own drag
    // from a button pressed elsewhere.
    CaptureMouse();
}

void CCurve3Ctrl::OnMotion(wxMouseEvent& event) {
    if (!event.LeftIsDown() || !HasCapture()) return;
    const CurvePoint at = PlotPosition(event.GetPosition());
    const CurvePoint clamped{std::clamp(at.x, 0, kTopLevel), std::clamp(at.y, 0, kTopLevel)};
    if (state_.mode == CurveState::kFreehandMode) {
        // Joins the previous position to this one, so a fast movement leaves no gap; this end then
        // starts the next piece.
        DrawFreehandStroke(state_.freehand[size_t(state_.channel)], last_, clamped);
        last_ = clamped;
        Refresh(false);
        return;
    }
    if (selected_ < 0) return;
    // Previews wait for the release, except for a point the drag removes.
    const bool removed = MoveSelectedCurvePoint(state_, {clamped.x, kTopLevel - clamped.y}, selected_);
    Refresh(false);
    if (removed) NotifyPreview();
}

void CCurve3Ctrl::OnLeftUp(wxMouseEvent&) {
    if (HasCapture()) ReleaseMouse();
    // In curve mode a release with no selected point changed nothing worth previewing.
    if (state_.mode == CurveState::kFreehandMode || selected_ >= 0) NotifyPreview();
    selected_ = -1;
}

void CCurve3Ctrl::OnRightUp(wxMouseEvent& event) {
    if (state_.mode != CurveState::kCurveMode) return;
    const CurvePoint at = PlotPosition(event.GetPosition());
    // The hit test also writes the point it finds into selected_, which the deletion then uses.
    if (!HitTestCurvePoint(state_, {at.x, kTopLevel - at.y}, selected_) || selected_ < 0) return;
    if (DeleteSelectedCurvePoint(state_, selected_)) {
        Refresh(false);
        NotifyPreview();
    }
    selected_ = -1;
}
