// ScopeViewCalibration.cpp - the calibration line of a still or live view: Calibrate..., the default line,
// its end points dragged with the mouse, its drawing and the dialog it feeds.
#include <wx/msgdlg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "commands/CommandNames.h"
#include "measure/layers/CalibrateDlg.h"
#include "measure/objects/DrawHelpers.h"
#include "measure/objects/Geometry.h"
#include "platform/lingo/Lingo.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"
#include "view/geometry/AreaGeometry.h"

namespace {

// Half-size of the square around each end that grabs it, at 96 DPI.
int CalibrationEndRadius(const wxWindow& window) {
    // A DPI of zero falls back to 96, which leaves the radius at its nominal 6 pixels; at 144 DPI
    // it becomes 9.
    const int dpi = window.GetDPI().x > 0 ? window.GetDPI().x : 96;
    return MulDiv(6, dpi, 96);
}

}  // namespace

// The view as the calibration dialog sees it.
class ViewCalibrationHost : public CalibrationHost {
  public:
    explicit ViewCalibrationHost(CScopeView& view) : view_(view) {}
    void RepaintCalibration() override { view_.Refresh(false); }
    // Kinds 4 and 5 count as images next to StillImage; they are compared by number, so
    // renumbering ViewKind would change the answer here.
    bool CalibratesImage() const override {
        const ViewKind kind = view_.Kind();
        return kind == StillImage || int(kind) == 4 || int(kind) == 5;
    }
    void ApplyCalibration(double pixelsPerMetre) override { view_.SetResolution(pixelsPerMetre); }
    // Clearing m_calibDlg is what switches the line off: drawing and hit testing both return at
    // once on null. Resetting m_calibDrag stops later mouse moves from being taken as a drag.
    void CalibrationDialogGone() override {
        view_.m_calibDlg = nullptr;
        view_.m_calibDrag = -1;
        view_.m_keepCalibDlg = false;
        view_.Refresh(false);
    }
    void KeepCalibrationDialog(bool keep) override { view_.m_keepCalibDlg = keep; }
    // The fallback covers two cases: no profile is set in the environment, or the profile has no
    // value under that name.
    int ReadCalibrationSetting(const char* name, int fallback) const override {
        ViewProfile* profile = GetViewEnvironment().profile;
        return profile ? int(profile->ReadInt("Settings", name).value_or(fallback)) : fallback;
    }
    // Without a profile the value is dropped silently.
    void WriteCalibrationSetting(const char* name, int value) override {
        if (ViewProfile* profile = GetViewEnvironment().profile) profile->WriteInt("Settings", name, value);
    }

  private:
    CScopeView& view_;
};

void CScopeView::BindCalibrationCommands() {
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OpenCalibrateDialog(); }, kCmdCalibrate);
    m_updateUi.Add(
        [this](wxUpdateUIEvent& e) {
            // A live view needs a frame size and a display rectangle, a still view a source and a
            // non-empty image rectangle.
            const bool picture =
                IsLive() ? HasOverlayPicture() : HasSource() && !m_layers.GetImageRect().IsEmpty();
            // The open dialog disables its own command, so a view has one calibration at a time.
            e.Enable(picture && !m_calibDlg && !GetViewEnvironment().astronomy);
        },
        kCmdCalibrate);
}

// The host is detached before Destroy because wxWidgets may delete a top-level window later, at
// idle time, when the view behind the host can already be gone.
void CScopeView::DetachCalibrateDialog() {
    if (!m_calibDlg) return;
    m_calibDlg->DetachHost();
    m_calibDlg->Destroy();
    m_calibDlg = nullptr;
}

// The pointer is not cleared here; that happens in CalibrationDialogGone.
void CScopeView::CloseCalibrationFor(const void* owner) {
    if (m_calibDlg && m_calibDlg->CalibratesFor(owner)) m_calibDlg->Close();
}

void CScopeView::SetLivePicture(ViewSize picture, ViewRect display, ZoomRatio zoom) {
    // Compared before the members are overwritten, since the old size is lost afterwards.
    const bool resized = !(picture == m_livePicture);
    m_livePicture = picture;
    m_liveDisplay = display;
    // Both terms serve as divisors in the conversions between view and image, so a ratio with a
    // zero or negative term is replaced by the default one.
    m_liveZoom = zoom.num > 0 && zoom.den > 0 ? zoom : ZoomRatio{};
    // A new video size leaves the line outside the picture or at another scale: it starts again.
    if (m_calibDlg && HasOverlayPicture() && m_calibDrag < 0 &&
        (picture.cx != m_calibImageSize.cx || picture.cy != m_calibImageSize.cy)) {
        // The test uses the size the line was placed for, not the previous frame's size. A change
        // that arrives during a drag is therefore still noticed by the first call after the drag
        // ends.
        PlaceDefaultCalibrationLine();
        m_calibDlg->SetMeasuredLine(m_calibLine[0], m_calibLine[1], m_calibLine[2], m_calibLine[3]);
    }
    if (resized && picture.cx > 0 && picture.cy > 0) ClampImageSelection(picture);
}

bool CScopeView::HasOverlayPicture() const {
    if (!IsLive()) return HasSource();
    return !m_liveDisplay.IsEmpty() && m_livePicture.cx > 0 && m_livePicture.cy > 0;
}

ViewSize CScopeView::OverlayPictureSize() const {
    return IsLive() ? m_livePicture : m_model.Picture();
}

ViewRect CScopeView::OverlayDisplayRect() const {
    return IsLive() ? m_liveDisplay : GetImageDisplayRect();
}

ZoomRatio CScopeView::OverlayZoom() const {
    return IsLive() ? m_liveZoom : m_model.Zoom();
}

void CScopeView::OpenCalibrateDialog(const CalibrationPosition* position) {
    // A second request while the dialog is open does nothing.
    if (m_calibDlg || !HasOverlayPicture()) return;
    const ZoomRatio zoom = m_model.Zoom();
    // The live frame knows the camera: it refuses binned or reduced video and asks below 100 %.
    if (IsLive()) {
        if (!m_frame || !m_frame->ConfirmLiveCalibration()) return;
    } else if (zoom.num < zoom.den) {
        // The translated text is the format string and receives the zoom as a double in percent: a
        // ratio of 1:4 passes 25.0.
        char text[512];
        std::snprintf(text, sizeof text, lingo_string_utf8("ids_videozoomfloat").c_str(),
                      double(zoom.num) / zoom.den * 100.0);
        // No is the default button, so pressing Enter leaves the calibration unopened.
        wxMessageDialog ask(this, wxString::FromUTF8(text), GetParent()->GetLabel(),
                            wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        if (ask.ShowModal() != wxID_YES) return;
    }
    // The line has to be in place before the dialog exists, because from then on painting and hit
    // testing read it.
    PlaceDefaultCalibrationLine();
    m_calibDrag = -1;
    // The host is created once and reused by later dialogs of this view.
    if (!m_calibHost) m_calibHost = std::make_unique<ViewCalibrationHost>(*this);
    m_calibDlg = new CCalibrateDlg(this, *m_calibHost,
                                   position ? std::optional<CalibrationPosition>(*position) : std::nullopt);
    m_calibDlg->CentreOnParent();
    // Shown modeless, so the view keeps receiving the mouse events that drag the line.
    m_calibDlg->Show();
    m_calibDlg->SetMeasuredLine(m_calibLine[0], m_calibLine[1], m_calibLine[2], m_calibLine[3]);
    Refresh(false);
}

// Puts a horizontal line across the middle 80 % of what is visible, in image pixels. With a client
// width of 1000, a wider picture, a scroll of 200 and a zoom of 1:2, the ends are (100 + 200) * 2
// = 600 and (900 + 200) * 2 = 2200.
void CScopeView::PlaceDefaultCalibrationLine() {
    const ViewSize picture = OverlayPictureSize();
    // Remembered so that SetLivePicture can tell when the video size has changed.
    m_calibImageSize = picture;
    const wxSize client = GetClientSize();
    const ViewRect d = OverlayDisplayRect();
    const ViewPoint scroll = ScrollPosition();
    const ZoomRatio z = OverlayZoom();
    const double toImage = double(z.den) / z.num;
    // A picture taller than the window is measured from the scroll position; a smaller one starts
    // at d.top, which is subtracted instead.
    const double y = (client.y < d.Height() ? scroll.y + client.y / 2 : client.y / 2 - d.top) * toImage;
    m_calibLine[1] = m_calibLine[3] = y;
    if (client.x < d.Width()) {
        m_calibLine[0] = (0.1 * client.x + scroll.x) * toImage;
        m_calibLine[2] = (0.9 * client.x + scroll.x) * toImage;
    } else {
        // The whole width is visible here, so the margins are 10 % of the displayed picture, not
        // of the window.
        m_calibLine[0] = 0.1 * d.Width() * toImage;
        m_calibLine[2] = 0.9 * d.Width() * toImage;
    }
}

// The result includes the display offset but not the scroll position, so callers holding client
// coordinates must add the scroll first, as HitTestCalibrationLine does. At 1:2 with d.left = 10,
// x = 600 gives 310.
ViewPoint CScopeView::CalibrationPointToView(double x, double y) const {
    const ViewRect d = OverlayDisplayRect();
    const ZoomRatio z = OverlayZoom();
    return {int(z.num * x / z.den) + d.left, int(z.num * y / z.den) + d.top};
}

// Returns 0 or 1 for an end, 2 for the line between them and -1 for a miss. The ends are tested
// first, so they win where their squares cover the line.
int CScopeView::HitTestCalibrationLine(ViewPoint client) const {
    if (!m_calibDlg) return -1;
    const ViewPoint scroll = ScrollPosition();
    const ViewPoint p{client.x + scroll.x, client.y + scroll.y};
    const int r = CalibrationEndRadius(*this);
    for (int part = 0; part < 2; ++part) {
        const ViewPoint end = CalibrationPointToView(m_calibLine[2 * part], m_calibLine[2 * part + 1]);
        if (std::abs(p.x - end.x) <= r && std::abs(p.y - end.y) <= r) return part;
    }
    const ViewPoint a = CalibrationPointToView(m_calibLine[0], m_calibLine[1]);
    const ViewPoint b = CalibrationPointToView(m_calibLine[2], m_calibLine[3]);
    // This dot product places the foot of the perpendicular: between 0 and the squared length it
    // lies between the ends. For a = (0,0), b = (100,0), p = (30,4) it is 3000 of 10000, and the
    // distance of 4 is within a radius of 6. A line of zero length fails the test.
    const double along = (double(p.x - a.x) * (b.x - a.x) + double(p.y - a.y) * (b.y - a.y));
    const double squared = double(b.x - a.x) * (b.x - a.x) + double(b.y - a.y) * (b.y - a.y);
    if (squared > 0 && along >= 0 && along <= squared &&
        PointLineDistance({double(p.x), double(p.y)}, {double(a.x), double(a.y)},
                          {double(b.x), double(b.y)}) <= r)
        return 2;
    return -1;
}

bool CScopeView::CalibrationMouseDown(ViewPoint point) {
    const int part = HitTestCalibrationLine(point);
    if (part < 0) return false;
    m_calibDrag = part;
    m_calibDragPoint = point;
    SetCursor(wxCursor(part == 2 ? wxCURSOR_SIZING : wxCURSOR_SIZENWSE));
    // Capture keeps the moves coming when the pointer leaves the window; EndCalibrationDrag
    // releases it.
    CaptureMouse();
    return true;
}

bool CScopeView::CalibrationMouseMove(ViewPoint point) {
    // Without a drag this just sets the cursor, and the result tells the caller whether the line
    // is under the pointer.
    if (m_calibDrag < 0) {
        const int part = HitTestCalibrationLine(point);
        if (part < 0) return false;
        SetCursor(wxCursor(part == 2 ? wxCURSOR_SIZING : wxCURSOR_SIZENWSE));
        return true;
    }
    const ZoomRatio z = OverlayZoom();
    // View pixels become image pixels: 5 pixels at 1:2 move the line by 10.
    const double dx = double(point.x - m_calibDragPoint.x) * z.den / z.num;
    const double dy = double(point.y - m_calibDragPoint.y) * z.den / z.num;
    if (std::fabs(dx) < 0.01 && std::fabs(dy) < 0.01) return true;
    // Advanced after the threshold test, so steps too small to count add up instead of being lost.
    m_calibDragPoint = point;
    const ViewSize picture = OverlayPictureSize();
    MoveCalibrationLine(m_calibDrag, dx, dy, m_calibLine, picture.cx, picture.cy);
    if (m_calibDlg)
        m_calibDlg->SetMeasuredLine(m_calibLine[0], m_calibLine[1], m_calibLine[2], m_calibLine[3]);
    Refresh(false);
    return true;
}

bool CScopeView::EndCalibrationDrag() {
    if (m_calibDrag < 0) return false;
    m_calibDrag = -1;
    // Capture may already have been lost, and wxWidgets does not allow a release without it.
    if (HasCapture()) ReleaseMouse();
    return true;
}

// Points are in scrolled content coordinates, so the DC's origin must already be shifted by the
// scroll position.
void CScopeView::DrawCalibrationGdi(wxDC& dc) {
    if (!m_calibDlg) return;
    const ViewPoint a = CalibrationPointToView(m_calibLine[0], m_calibLine[1]);
    const ViewPoint b = CalibrationPointToView(m_calibLine[2], m_calibLine[3]);
    const wxColour red(255, 0, 0);
    dc.SetPen(wxPen(red, 1));
    dc.DrawLine(a.x, a.y, b.x, b.y);
    const ViewRect d = OverlayDisplayRect();
    if (m_calibDlg->EndPointStyle() == kCalibrationEndHStyle) {
        dc.SetPen(wxPen(red, 1, wxPENSTYLE_DOT));
        // Compared in view pixels, so a slightly tilted line counts as horizontal once both ends
        // fall on the same row.
        if (a.y == b.y) {
            dc.DrawLine(a.x, d.top, a.x, d.bottom);
            dc.DrawLine(b.x, d.top, b.x, d.bottom);
        } else if (a.x == b.x) {
            dc.DrawLine(d.left, a.y, d.right, a.y);
            dc.DrawLine(d.left, b.y, d.right, b.y);
        } else {
            const IRect r{d.left, d.top, d.right, d.bottom};
            DrawLineAcrossRectGdi(dc, r, {a.x, a.y}, {b.x, b.y}, 0);
            DrawLineAcrossRectGdi(dc, r, {a.x, a.y}, {b.x, b.y}, 1);
        }
    } else {
        const int k = GetViewEnvironment().handleHalfSize;
        // Inverting keeps the squares visible on any picture; the copy mode must be restored
        // before the text is drawn.
        dc.SetLogicalFunction(wxINVERT);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(*wxBLACK, 1));
        for (const ViewPoint& p : {a, b})
            dc.DrawRectangle(p.x - k, p.y - k, 2 * k + 1, 2 * k + 1);
        dc.SetLogicalFunction(wxCOPY);
    }
    const wxString label = wxString::FromUTF8(m_calibDlg->FormatResultText());
    if (label.empty()) return;
    const int dpi = GetDPI().x > 0 ? GetDPI().x : 96;
    const int mx = (a.x + b.x) / 2;
    const int my = (a.y + b.y) / 2;
    const wxSize extent = dc.GetTextExtent(label);
    dc.SetTextForeground(red);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Centred above the line's midpoint, inside a box 800 DIPs wide and 80 high.
    const int half = MulDiv(400, dpi, 96);
    // A label wider than the box starts at the box's left edge. At 96 DPI with mx = 500, a width
    // of 200 starts at 400, while a width of 900 starts at 100 instead of 50.
    const int x = std::max(mx - half, mx - extent.x / 2);
    dc.DrawText(label, x, my - extent.y);
}
