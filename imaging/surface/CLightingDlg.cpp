// CLightingDlg.cpp - the surface plot's lighting page: light on or off, its strength and position.
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

#include "imaging/surface/C3DDlg.h"
#include "imaging/surface/C3DSurface.h"
#include "imaging/surface/SurfacePlotStore.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// Builds a page of one check box and six sliders and keeps it in step with the light fields of the
// surface's settings. The constructor gives the sliders a dummy range and disables them;
// InitControls must run afterwards to set ranges that depend on the picture. From then on a user's
// change goes from the control into m_surface.Settings(), followed by Changed(). Light and true
// colour are tied together through the owner: switching light on forces true colour, and the
// rendering page calls AllowLight when its true-colour box is clicked.
constexpr int kLightBorder = 4;

// One trackbar of the page with its value text.
struct LightTrackbar {
    int id;
    int value;
    const char* label;
};
constexpr LightTrackbar kParameters[] = {
    {CLightingDlg::kAmbient, CLightingDlg::kAmbientValue, "Ambient"},
    {CLightingDlg::kSpecular, CLightingDlg::kSpecularValue, "Specular"},
    {CLightingDlg::kShininess, CLightingDlg::kShininessValue, "Shininess"}};
constexpr LightTrackbar kPosition[] = {{CLightingDlg::kLightX, CLightingDlg::kLightXValue, "X"},
                                       {CLightingDlg::kLightY, CLightingDlg::kLightYValue, "Y"},
                                       {CLightingDlg::kLightZ, CLightingDlg::kLightZValue, "Z"}};
// These step counts are the slider positions for a fraction of 1.0: an ambient of 0.25 sits at 25
// of 100, a specular of 0.5 at 25 of 50.
constexpr int kAmbientSteps = 100;
constexpr int kSpecularSteps = 50;
constexpr int kShininessSteps = 100;
constexpr int kFractionTicks = 10;
constexpr int kSpecularTicks = 5;
constexpr int kPositionTickParts = 10;

void AddTrackbars(wxStaticBoxSizer* group, const LightTrackbar (&bars)[3]) {
    wxWindow* box = group->GetStaticBox();
    auto* grid = new wxFlexGridSizer(3, wxSize(kLightBorder, kLightBorder));
    for (const LightTrackbar& bar : bars) {
        grid->Add(new wxStaticText(box, wxID_ANY, bar.label), 0, wxALIGN_CENTER_VERTICAL);
        // The range 0 to 1 only lets the slider be created; InitControls replaces it.
        grid->Add(new wxSlider(box, bar.id, 0, 0, 1), 1, wxEXPAND);
        // The initial text is wider than a value such as 1.00, so the first layout leaves room for
        // the numbers set later.
        grid->Add(new wxStaticText(box, bar.value, "0000.00"), 0, wxALIGN_CENTER_VERTICAL);
    }
    grid->AddGrowableCol(1);
    group->Add(grid, 0, wxEXPAND | wxALL, kLightBorder);
}

}  // namespace

CLightingDlg::CLightingDlg(wxWindow* parent, C3DDlg& owner, C3DSurface& surface)
    : wxPanel(parent), m_owner(owner), m_surface(surface) {
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(new wxCheckBox(this, kEnableLight, "Enable Light"), 0, wxALL, kLightBorder);
    auto* parameters = new wxStaticBoxSizer(wxVERTICAL, this, "Light Parameters");
    AddTrackbars(parameters, kParameters);
    content->Add(parameters, 0, wxEXPAND | wxALL, kLightBorder);
    auto* position = new wxStaticBoxSizer(wxVERTICAL, this, "Light Position");
    AddTrackbars(position, kPosition);
    content->Add(position, 0, wxEXPAND | wxALL, kLightBorder);
    SetSizer(content);
    lingo_dialog(this, "IDD_LIGHTING");

    // Both arrays must have the same length: the list holds pointers to arrays, and its element
    // type is deduced only if the two pointer types match.
    for (const auto* bars : {&kParameters, &kPosition})
        for (const LightTrackbar& bar : *bars) {
            auto* slider = PageControl<wxSlider>(this, bar.id);
            slider->Disable();
            slider->Bind(wxEVT_SLIDER, [this, slider](wxCommandEvent&) { OnHScroll(slider); });
        }
    PageControl<wxCheckBox>(this, kEnableLight)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        OnEnableLight();
    });
}

// Copies the settings into the controls without writing any back. Setting a wxSlider or wxCheckBox
// value from code sends no event, so neither OnHScroll nor OnEnableLight runs from here.
void CLightingDlg::InitControls() {
    const SurfaceSettings& s = m_surface.Settings();
    const SurfaceImage& image = m_surface.Image();
    // Twice the luminance maximum puts a light at that maximum in the middle of the slider: with
    // 200 the range is 0 to 400 and the ticks are 40 apart.
    const int lightHeight = 2 * m_surface.LuminanceMaximum();
    struct Setting {
        int id, value, ticks, maximum;
        float position;
        bool fraction;
    };
    const Setting settings[] = {
        {kAmbient, kAmbientValue, kFractionTicks, kAmbientSteps, s.ambient, true},
        {kSpecular, kSpecularValue, kSpecularTicks, kSpecularSteps, s.specular, true},
        {kShininess, kShininessValue, kFractionTicks, kShininessSteps, s.shininess, true},
        {kLightX, kLightXValue, image.width / kPositionTickParts, image.width, s.light.x, false},
        {kLightY, kLightYValue, lightHeight / kPositionTickParts, lightHeight, s.light.y, false},
        {kLightZ, kLightZValue, image.height / kPositionTickParts, image.height, s.light.z, false},
    };
    for (const Setting& setting : settings) {
        auto* slider = PageControl<wxSlider>(this, setting.id);
        // The range has to come before the value, which would otherwise be held to the 0 to 1
        // given at creation.
        slider->SetRange(0, setting.maximum);
        // A picture narrower or lower than ten pixels makes the integer division give 0, so the
        // spacing is raised to 1.
        slider->SetTickFreq(std::max(1, setting.ticks));
        slider->SetValue(setting.fraction ? int(setting.position * float(setting.maximum))
                                          : int(setting.position));
        PageControl<wxStaticText>(this, setting.value)
            ->SetLabel(setting.fraction ? wxString::Format("%.2f", setting.position)
                                        : wxString::Format("%d", int(setting.position)));
    }
    PageControl<wxCheckBox>(this, kEnableLight)->SetValue(s.lighting);
    EnableTrackbars(s.lighting);
}

// Replaces the current light state with the stored one and runs the same path as a click, so true
// colour, the sliders and the surface follow. That path also writes the value just read back to
// the store.
void CLightingDlg::ApplyStoredLight() {
    PageControl<wxCheckBox>(this, kEnableLight)->SetValue(ReadSurfacePlotChoice(kSurfaceLightValue));
    OnEnableLight();
}

void CLightingDlg::EnableTrackbars(bool on) {
    for (const auto* bars : {&kParameters, &kPosition})
        for (const LightTrackbar& bar : *bars)
            PageControl<wxSlider>(this, bar.id)->Enable(on);
}

void CLightingDlg::OnEnableLight() {
    const bool on = PageControl<wxCheckBox>(this, kEnableLight)->GetValue();
    WriteSurfacePlotChoice(kSurfaceLightValue, on);
    m_surface.Settings().lighting = on;
    EnableTrackbars(on);
    // VertexColor applies the light factor only in true colour; the pseudo-colour bands ignore it.
    // SetTrueColor does not call back into this page, so the two pages cannot loop.
    if (on) m_owner.RenderPage()->SetTrueColor(true);
    m_surface.Changed();
}

// Refusing light clears the box and the setting but leaves the stored choice alone and does not
// call Changed(); the caller does that. Allowing it again only unlocks the box, so light stays off
// until it is switched on.
void CLightingDlg::AllowLight(bool allowed) {
    auto* box = PageControl<wxCheckBox>(this, kEnableLight);
    box->Enable(allowed);
    if (allowed) return;
    box->SetValue(false);
    m_surface.Settings().lighting = false;
    EnableTrackbars(false);
}

// Exactly one of the two pointers is set by the switch: fractions store position over span, so 25
// of 50 gives 0.50, while coordinates store the position itself. An unknown id returns before
// anything is written or reported.
void CLightingDlg::OnHScroll(wxSlider* slider) {
    SurfaceSettings& s = m_surface.Settings();
    const int p = slider->GetValue();
    const int span = slider->GetMax() - slider->GetMin();
    // An empty range gives 0 instead of a division by zero.
    const float x = span > 0 ? float(p) / float(span) : 0.0f;
    float* fraction = nullptr;
    float* coordinate = nullptr;
    int valueText = 0;
    switch (slider->GetId()) {
        case kAmbient:
            fraction = &s.ambient, valueText = kAmbientValue;
            break;
        case kSpecular:
            fraction = &s.specular, valueText = kSpecularValue;
            break;
        case kShininess:
            fraction = &s.shininess, valueText = kShininessValue;
            break;
        case kLightX:
            coordinate = &s.light.x, valueText = kLightXValue;
            break;
        case kLightY:
            coordinate = &s.light.y, valueText = kLightYValue;
            break;
        case kLightZ:
            coordinate = &s.light.z, valueText = kLightZValue;
            break;
        default:
            return;
    }
    if (fraction) {
        *fraction = x;
        PageControl<wxStaticText>(this, valueText)->SetLabel(wxString::Format("%.2f", x));
    } else {
        *coordinate = float(p);
        PageControl<wxStaticText>(this, valueText)->SetLabel(wxString::Format("%d", p));
    }
    m_surface.Changed();
}
