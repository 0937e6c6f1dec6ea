// CRenderModeDlg.cpp - the surface plot's rendering page: mode, colours, filling and sample steps.
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <tuple>

#include "imaging/surface/C3DDlg.h"
#include "imaging/surface/C3DSurface.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// Offers the drawing mode, true colour, polygon filling and the two sample steps, and writes each
// choice straight into the surface's settings before calling Changed(). The constructor builds the
// controls and binds their events; InitControls then loads the current settings into them. Two
// choices reach further than their own field: the mode decides whether filling is available, and
// clicking true colour tells the lighting page whether light is allowed. SetTrueColor is the way
// in for the lighting page and leaves that page untouched.
constexpr int kRenderBorder = 4;
constexpr int kStepTickFrequency = 2;
constexpr int kSmallestStep = 1;
constexpr int kLargestStep = 10;

}  // namespace

CRenderModeDlg::CRenderModeDlg(wxWindow* parent, C3DDlg& owner, C3DSurface& surface)
    : wxPanel(parent), m_owner(owner), m_surface(surface) {
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* mode = new wxStaticBoxSizer(wxVERTICAL, this, "Mode");
    wxWindow* modeBox = mode->GetStaticBox();
    // wxRB_GROUP starts the group that the next two radio buttons join, so checking one of the
    // three clears the others.
    mode->Add(new wxRadioButton(modeBox, kLine, "Line", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
              wxALL, kRenderBorder);
    mode->Add(new wxRadioButton(modeBox, kQuads, "Quads"), 0, wxALL, kRenderBorder);
    mode->Add(new wxRadioButton(modeBox, kTriangle, "Triangle"), 0, wxALL, kRenderBorder);
    mode->Add(new wxCheckBox(modeBox, kTrueColor, "True Color"), 0, wxALL, kRenderBorder);
    mode->Add(new wxCheckBox(modeBox, kPolygon, "Polygon"), 0, wxALL, kRenderBorder);
    content->Add(mode, 0, wxEXPAND | wxALL, kRenderBorder);
    auto* slice = new wxStaticBoxSizer(wxVERTICAL, this, "Slice");
    wxWindow* sliceBox = slice->GetStaticBox();
    auto* grid = new wxFlexGridSizer(3, wxSize(kRenderBorder, kRenderBorder));
    for (const auto& [label, slider, value] :
         {std::tuple{"Horizontal", kHorizontal, kHorizontalValue}, {"Vertical", kVertical, kVerticalValue}}) {
        grid->Add(new wxStaticText(sliceBox, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        // Steps run from 1 to 10 and start at the largest. The lower bound matters: with a step of
        // 0 all edges in NeighboursOf would be zero vectors and the normals would vanish.
        auto* trackbar = new wxSlider(sliceBox, slider, kLargestStep, kSmallestStep, kLargestStep);
        grid->Add(trackbar, 1, wxEXPAND);
        grid->Add(new wxStaticText(sliceBox, value, "00"), 0, wxALIGN_CENTER_VERTICAL);
        trackbar->Bind(wxEVT_SLIDER, [this, trackbar](wxCommandEvent&) { OnHScroll(trackbar); });
    }
    grid->AddGrowableCol(1);
    slice->Add(grid, 0, wxEXPAND | wxALL, kRenderBorder);
    content->Add(slice, 0, wxEXPAND | wxALL, kRenderBorder);
    SetSizer(content);
    lingo_dialog(this, "IDD_RENDER_MODE");

    PageControl<wxCheckBox>(this, kTrueColor)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        OnTrueColor();
    });
    // This box can be clicked only while a mesh mode is active, because line mode disables it, so
    // the check mark can go into the setting unconditionally.
    PageControl<wxCheckBox>(this, kPolygon)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        m_surface.Settings().filledPolygons = e.IsChecked();
        m_surface.Changed();
    });
    PageControl<wxRadioButton>(this, kLine)->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnLine(); });
    PageControl<wxRadioButton>(this, kQuads)->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        OnQuadsOrTriangle(int(RenderMode::Quads));
    });
    PageControl<wxRadioButton>(this, kTriangle)->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        OnQuadsOrTriangle(int(RenderMode::Triangle));
    });
}

// Loads the controls from the settings. Values set from code raise no wxWidgets events, so nothing
// is written back and Changed() is not called.
void CRenderModeDlg::InitControls() {
    const SurfaceSettings& s = m_surface.Settings();
    PageControl<wxCheckBox>(this, kTrueColor)->SetValue(s.trueColor);
    PageControl<wxCheckBox>(this, kPolygon)->SetValue(s.filledPolygons);
    PageControl<wxCheckBox>(this, kPolygon)->Enable(s.mode != RenderMode::Line);
    // Any mode other than Line or Quads selects the Triangle button.
    const int checked = s.mode == RenderMode::Line ? kLine : s.mode == RenderMode::Quads ? kQuads : kTriangle;
    PageControl<wxRadioButton>(this, checked)->SetValue(true);
    // The horizontal slider holds the column step and the vertical one the row step, the same
    // pairing that OnHScroll uses.
    for (const auto& [slider, value, step] : {std::tuple{kHorizontal, kHorizontalValue, s.steps.column},
                                              {kVertical, kVerticalValue, s.steps.row}}) {
        auto* trackbar = PageControl<wxSlider>(this, slider);
        trackbar->SetTickFreq(kStepTickFrequency);
        trackbar->SetRange(kSmallestStep, kLargestStep);
        trackbar->SetValue(step);
        PageControl<wxStaticText>(this, value)->SetLabel(wxString::Format("%d", step));
    }
}

// Called by the lighting page when light goes on. It sets the box as well as the setting, since no
// click has done so, and skips AllowLight because the caller is already handling the light.
void CRenderModeDlg::SetTrueColor(bool on) {
    PageControl<wxCheckBox>(this, kTrueColor)->SetValue(on);
    m_surface.Settings().trueColor = on;
    m_surface.Changed();
}

void CRenderModeDlg::OnTrueColor() {
    const bool on = PageControl<wxCheckBox>(this, kTrueColor)->GetValue();
    m_surface.Settings().trueColor = on;
    // Turning true colour off also turns the light off. AllowLight does not report its change, so
    // the Changed() below has to follow it to cover both settings.
    m_owner.LightingPage()->AllowLight(on);
    m_surface.Changed();
}

// Lines are never filled: the box keeps its check mark for when a mesh mode comes back.
void CRenderModeDlg::OnLine() {
    SurfaceSettings& s = m_surface.Settings();
    s.mode = RenderMode::Line;
    s.filledPolygons = false;
    PageControl<wxCheckBox>(this, kPolygon)->Disable();
    m_surface.Changed();
}

// Takes the filling back from the check mark that OnLine left in place: with Polygon checked,
// going to Line sets filledPolygons to false, and going on to Quads sets it to true again. The
// cast does not check its argument, so callers must pass a RenderMode value.
void CRenderModeDlg::OnQuadsOrTriangle(int mode) {
    SurfaceSettings& s = m_surface.Settings();
    s.mode = RenderMode(mode);
    auto* polygon = PageControl<wxCheckBox>(this, kPolygon);
    polygon->Enable();
    s.filledPolygons = polygon->GetValue();
    m_surface.Changed();
}

// Only the two step sliders are bound here, so an id other than kVertical means the column step. A
// step of 1 samples each pixel column or row, while 10 takes one in ten.
void CRenderModeDlg::OnHScroll(wxSlider* slider) {
    SurfaceSettings& s = m_surface.Settings();
    const int step = slider->GetValue();
    if (slider->GetId() == kVertical) {
        s.steps.row = step;
        PageControl<wxStaticText>(this, kVerticalValue)->SetLabel(wxString::Format("%d", step));
    } else {
        s.steps.column = step;
        PageControl<wxStaticText>(this, kHorizontalValue)->SetLabel(wxString::Format("%d", step));
    }
    m_surface.Changed();
}
