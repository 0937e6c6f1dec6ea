// C3DDlg.cpp - the surface plot dialog: its controls, the mouse over the plot, the angle sliders and
// the expanding tab pages.
#include "imaging/surface/C3DDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

#include "controls/TabFreeNotebook.h"
#include "imaging/surface/C3DSurface.h"
#include "imaging/surface/SurfacePlotStore.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// The plot area in pixels. Its width keeps the smallest wheel zoom (half of it spread over the
// viewport) below the scales two notches back from the default reach.
const wxSize kPlotSize(400, 360);
constexpr int kDepthBits = 24;
constexpr int kDialogBorder = 6;
constexpr int kXTickFrequency = 8;
constexpr int kZTickFrequency = 18;
constexpr int kSliderWidth = 180;

wxString LingoText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// The cast cuts toward zero, so -12.7 shows as -12, the same cut the slider positions get.
wxString IntText(float value) {
    return wxString::Format("%d", int(value));
}

}  // namespace

wxGLAttributes C3DDlg::PlotAttributes() {
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(kDepthBits).EndList();
    return attributes;
}

C3DDlg::C3DDlg(wxWindow* parent, const uint8_t* image, const wxGLAttributes& attributes)
    : wxDialog(parent, wxID_ANY, "3D Surface") {
    // An unsupported pixel format ends construction here with m_surface and every control pointer
    // still null; ShowModal tests m_surface before it runs anything.
    if (!wxGLCanvas::IsDisplaySupported(attributes)) return;
    m_surface = new C3DSurface(this, attributes, image, kPlotSize);
    BuildControls();
    lingo_dialog(this, "IDD_3DDLG");
    // The settings go back to their defaults before any control is filled from them.
    m_surface->ResetView();
    InitAxisControls();
    m_tabs->AddPage(m_renderPage, LingoText("ids_3drender"), true);
    m_tabs->AddPage(m_lightingPage, LingoText("ids_3dlight"));
    m_renderPage->InitControls();
    // The stored choice comes after the controls, which would otherwise untick it from the fresh plot.
    m_lightingPage->InitControls();
    m_lightingPage->ApplyStoredLight();
    GetSizer()->SetSizeHints(this);
    // Measured while the tabs still take part in the layout, so this is the expanded size; the
    // collapsed width is what remains without the tabs and one border.
    m_fullSize = GetSize();
    m_collapsedWidth = m_fullSize.x - m_tabs->GetSize().x - kDialogBorder;
    // The dialog takes either width, which the sizer would otherwise hold at the full one.
    SetSizeHints(wxSize(m_collapsedWidth, m_fullSize.y));
    m_tabs->Hide();
    // The toolkit sizes a dialog afresh when it first shows it: the narrow width is set once it has.
    CallAfter([this] { SetSize(wxSize(m_collapsedWidth, m_fullSize.y)); });
    // InitAxisControls ticked the box from the settings, so the stored choice is put over it here.
    // SetValue on a check box raises no event, which is why OnAxisShown is called directly to
    // carry the choice into the plot.
    m_shown->SetValue(ReadSurfacePlotChoice(kSurfaceAxisValue));
    OnAxisShown();
    Centre();
}

// Creates the windows, places them in sizers and connects the events, without giving the controls
// their real values. Each window is deleted by its parent, so the raw pointers kept in the members
// are not owned. The two pages hold references to the dialog and the plot, so m_surface must exist
// before this runs.
void C3DDlg::BuildControls() {
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(m_surface, 0, wxALL, kDialogBorder);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* axis = new wxStaticBoxSizer(wxVERTICAL, this, "Axis");
    wxWindow* box = axis->GetStaticBox();
    m_shown = new wxCheckBox(box, kShown, "Shown");
    axis->Add(m_shown, 0, wxALL, kDialogBorder / 2);
    auto* grid = new wxFlexGridSizer(3, wxSize(kDialogBorder, kDialogBorder / 2));
    // Both slider ranges come from the limits that OnMouseMove clamps to, so an angle reached by
    // dragging has a place on its slider.
    m_xSlider = new wxSlider(box, kXSlider, 0, int(kTiltLowest), int(kTiltHighest), wxDefaultPosition,
                             wxSize(kSliderWidth, -1));
    m_zSlider = new wxSlider(box, kZSlider, 0, -int(kTurnLimit), int(kTurnLimit), wxDefaultPosition,
                             wxSize(kSliderWidth, -1));
    m_xValue = new wxStaticText(box, kXValue, "0000");
    m_zValue = new wxStaticText(box, kZValue, "0000");
    grid->Add(new wxStaticText(box, wxID_ANY, "X:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_xSlider, 1, wxEXPAND);
    grid->Add(m_xValue, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(box, wxID_ANY, "Z:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_zSlider, 1, wxEXPAND);
    grid->Add(m_zValue, 0, wxALIGN_CENTER_VERTICAL);
    axis->Add(grid, 0, wxALL, kDialogBorder / 2);
    row->Add(axis, 1, wxEXPAND | wxRIGHT, kDialogBorder);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Close"), 0, wxEXPAND | wxBOTTOM, kDialogBorder / 2);
    buttons->Add(new wxButton(this, kReset, "Reset"), 0, wxEXPAND | wxBOTTOM, kDialogBorder / 2);
    m_expandButton = new wxButton(this, kExpand, ">>");
    buttons->Add(m_expandButton, 0, wxEXPAND);
    row->Add(buttons, 0);
    left->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kDialogBorder);
    top->Add(left, 0);
    m_tabs = new TabFreeNotebook(this, kTabs);
    m_renderPage = new CRenderModeDlg(m_tabs, *this, *m_surface);
    m_lightingPage = new CLightingDlg(m_tabs, *this, *m_surface);
    top->Add(m_tabs, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, kDialogBorder);
    SetSizer(top);

    m_shown->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnAxisShown(); });
    // Each lambda captures its own slider by value, and OnHScroll tells the two apart by that
    // pointer.
    for (wxSlider* slider : {m_xSlider, m_zSlider})
        slider->Bind(wxEVT_SLIDER, [this, slider](wxCommandEvent&) { OnHScroll(slider); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); }, kReset);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnExpand(); }, kExpand);
    // Button and motion events do not climb to the parent window, so the dialog and the plot are
    // both bound: a drag is followed over either.
    BindMouse(this);
    BindMouse(m_surface);
}

// The two flags passed to OnButton are pressed and left button. The motion handler also captures
// its window, because the event's position counts from that window's corner and has to be
// converted.
void C3DDlg::BindMouse(wxWindow* window) {
    window->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { OnButton(e, true, true); });
    window->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) { OnButton(e, false, true); });
    window->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) { OnButton(e, true, false); });
    window->Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& e) { OnButton(e, false, false); });
    window->Bind(wxEVT_MOTION, [this, window](wxMouseEvent& e) {
        e.Skip();
        OnMouseMove(DialogPoint(window, e.GetPosition()));
    });
    window->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) { OnMouseWheel(e.GetWheelRotation()); });
}

// m_surface is null when the constructor stopped at the format check, and HasContext is false when
// the canvas exists but its context could not be made. Both cases return wxID_CANCEL without
// entering the modal loop, as if the user had closed the dialog.
int C3DDlg::ShowModal() {
    if (!m_surface || !m_surface->HasContext()) {
        wxMessageBox(LingoText("ids_3dnocontext"), wxMessageBoxCaptionStr, wxOK | wxICON_WARNING,
                     GetParent());
        return wxID_CANCEL;
    }
    return wxDialog::ShowModal();
}

// Goes by way of screen coordinates, so that points from the plot and from the dialog can be
// compared and subtracted. The drag points and m_lastMousePoint are all kept in dialog
// coordinates.
wxPoint C3DDlg::DialogPoint(wxWindow* from, const wxPoint& point) const {
    return from == this ? point : ScreenToClient(from->ClientToScreen(point));
}

// Expects dialog coordinates, since GetRect gives the plot's place within its parent. The initial
// m_lastMousePoint of (-1, -1) lies outside, so the wheel does nothing until the pointer has
// moved.
bool C3DDlg::IsPointInPlot(const wxPoint& point) const {
    return m_surface && m_surface->GetRect().Contains(point);
}

// Shows the initial angles rather than turn and tilt, because after a reset the plot adds the
// initial angles to those two only at its next paint; reading them here would show the values from
// before that.
void C3DDlg::InitAxisControls() {
    const SurfaceSettings& s = m_surface->Settings();
    m_xSlider->SetTickFreq(kXTickFrequency);
    m_xSlider->SetValue(int(s.initialTilt));
    m_xValue->SetLabel(IntText(s.initialTilt));
    m_zSlider->SetTickFreq(kZTickFrequency);
    m_zSlider->SetValue(int(s.initialTurn));
    m_zValue->SetLabel(IntText(s.initialTurn));
    m_shown->SetValue(s.axesShown);
    m_xSlider->Enable();
    m_zSlider->Enable();
}

// The height stays the same in both states. Layout comes last so that the sizer works with the new
// width and the tabs' new visibility.
void C3DDlg::OnExpand() {
    m_expanded = !m_expanded;
    m_expandButton->SetLabel(m_expanded ? "<<" : ">>");
    m_tabs->Show(m_expanded);
    SetSize(wxSize(m_expanded ? m_fullSize.x : m_collapsedWidth, m_fullSize.y));
    Layout();
}

// ResetView has to come first, as the controls and both pages are then filled from the fresh
// settings. The stored axis choice is neither read nor written here.
void C3DDlg::OnReset() {
    m_surface->ResetView();
    InitAxisControls();
    m_renderPage->InitControls();
    m_lightingPage->InitControls();
}

// Runs on a click and once from the constructor, so opening the dialog also writes the stored
// choice back.
void C3DDlg::OnAxisShown() {
    m_surface->Settings().axesShown = m_shown->GetValue();
    WriteSurfacePlotChoice(kSurfaceAxisValue, m_shown->GetValue());
    m_surface->Changed();
}

// The X slider sets the tilt and the Z slider the turn, each replacing the angle outright instead
// of adding to it.
void C3DDlg::OnHScroll(wxSlider* slider) {
    SurfaceSettings& s = m_surface->Settings();
    if (slider == m_zSlider) {
        s.turn = float(slider->GetValue());
        m_zValue->SetLabel(IntText(s.turn));
    } else {
        s.tilt = float(slider->GetValue());
        m_xValue->SetLabel(IntText(s.tilt));
    }
    m_surface->Changed();
}

void C3DDlg::OnButton(wxMouseEvent& event, bool down, bool left) {
    // One handler serves both bound windows, so the event object says whose coordinates the
    // position is in.
    const wxPoint point = DialogPoint(static_cast<wxWindow*>(event.GetEventObject()), event.GetPosition());
    event.Skip();
    if (!IsPointInPlot(point)) return;
    // A release outside the plot keeps the drag, which goes on once the pointer is back over it.
    (left ? m_surface->rotating : m_surface->panning) = down;
    // Only a press sets the starting point, so the first move of a drag is measured from where the
    // button went down.
    if (down) (left ? m_surface->lastRotatePoint : m_surface->lastPanPoint) = point;
}

// The position is noted even outside the plot, because OnMouseWheel decides by it. With both
// buttons held, rotation wins and the pan waits.
void C3DDlg::OnMouseMove(const wxPoint& point) {
    m_lastMousePoint = point;
    SurfaceSettings& s = m_surface->Settings();
    if (IsPointInPlot(point)) {
        if (m_surface->rotating) {
            // A reference, not a copy: lastRotatePoint may be overwritten only after both angles
            // have used it. One pixel is one degree, so moving from x 100 to 110 lowers the turn
            // by 10.
            const wxPoint& last = m_surface->lastRotatePoint;
            s.turn = std::clamp(s.turn + float(last.x - point.x), -kTurnLimit, kTurnLimit);
            s.tilt = std::clamp(s.tilt + float(last.y - point.y), kTiltLowest, kTiltHighest);
            m_surface->lastRotatePoint = point;
            m_surface->Changed();
        } else if (m_surface->panning) {
            // Pan adds up in window pixels with y growing downward; Render flips the sign of panY
            // and scales both.
            s.panX += point.x - m_surface->lastPanPoint.x;
            s.panY += point.y - m_surface->lastPanPoint.y;
            m_surface->lastPanPoint = point;
            m_surface->Changed();
        }
    }
    if (m_surface->rotating) ShowAngles();
}

// Brings the sliders and labels in line with a drag; they take the whole part of each angle while
// the settings keep the float.
void C3DDlg::ShowAngles() {
    const SurfaceSettings& s = m_surface->Settings();
    m_xSlider->SetValue(int(s.tilt));
    m_xValue->SetLabel(IntText(s.tilt));
    m_zSlider->SetValue(int(s.turn));
    m_zValue->SetLabel(IntText(s.turn));
}

// The wheel zooms only while the pointer was last seen over the plot, wherever the wheel event lands.
void C3DDlg::OnMouseWheel(int delta) {
    if (!IsPointInPlot(m_lastMousePoint)) return;
    SurfaceSettings& s = m_surface->Settings();
    // Scale and zoom level go in and come back as a pair and are stored together, so the next
    // notch starts from values that match.
    const WheelZoom zoom =
        ZoomByWheel(s.scale, s.zoomLevel, delta, m_surface->GetClientSize().x, m_surface->ViewportWidth());
    s.scale = zoom.scale;
    s.zoomLevel = zoom.zoomLevel;
    m_surface->Changed();
}
