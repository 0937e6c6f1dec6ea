// AdjustDialogs.cpp - the previewing adjustment dialogs and their shared slider protocol.
#include "imaging/ops/AdjustDialogs.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "imaging/ops/DibAdjust.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// Previews an adjustment directly on the host's image and either keeps the result or puts the
// image back. Each dialog's constructor builds its rows with AddSlider and ends with FinishLayout;
// from then on a scroll event runs through OnScroll and OnSliderChanged to RestoreImage,
// ApplyToView and the dialog's own ApplyAdjustment. Every preview starts from the restored
// snapshot, so successive moves don't add up. The shared state is m_sliders, which the dialogs
// read by position, so the order of the AddSlider calls matters.
struct ColorModelLayout {
    int radioId;
    const char* label;
    const char* letters[3];
    int range[3];
    int tick[3];
};

// SelectModel stores a row's index in m_model, and that index goes to DibAdjustColor, so
// reordering rows changes which operation runs. A range is the limit on both sides of zero: 180
// gives a slider from -180 to 180.
constexpr ColorModelLayout kColorModels[] = {
    {1146, "RGB", {"R", "G", "B"}, {100, 100, 100}, {10, 10, 10}},
    {1026, "CMYK", {"C", "M", "Y"}, {100, 100, 100}, {10, 10, 10}},
    {1159, "HSI", {"H", "S", "I"}, {180, 275, 442}, {20, 20, 20}},
    {1165, "HLS", {"H", "L", "S"}, {180, 100, 100}, {20, 10, 10}},
};

}  // namespace

AdjustPreviewDlg::AdjustPreviewDlg(wxWindow* parent, int templateId, const wxString& caption,
                                   ImageDialogHost host)
    : wxDialog(parent, templateId, caption), m_host(std::move(host)) {
    // Every slider change but dragging the thumb, which shows nothing until it is let go.
    const wxEventTypeTag<wxScrollEvent> changes[] = {
        wxEVT_SCROLL_CHANGED, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
        wxEVT_SCROLL_PAGEUP,  wxEVT_SCROLL_PAGEDOWN,     wxEVT_SCROLL_TOP,    wxEVT_SCROLL_BOTTOM};
    // Bound on the dialog rather than on each slider: scroll events propagate to the parent, so
    // sliders that AddSlider creates later are covered too.
    for (const auto& type : changes)
        Bind(type, &AdjustPreviewDlg::OnScroll, this);
}

void AdjustPreviewDlg::AddSlider(wxSizer* sizer, const wxString& label, int id, int valueTextId, int low,
                                 int high, int tick, int value, wxStaticText** labelOut) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* text = new wxStaticText(this, wxID_ANY, label, wxDefaultPosition, wxSize(70, -1));
    if (labelOut) *labelOut = text;
    AdjustSlider entry{id, valueTextId};
    entry.slider = new wxSlider(this, id, value, low, high, wxDefaultPosition, wxSize(260, -1),
                                wxSL_HORIZONTAL | wxSL_AUTOTICKS);
    entry.slider->SetTickFreq(tick);
    entry.value = value;
    entry.valueText = new wxStaticText(this, valueTextId, "", wxDefaultPosition, wxSize(50, -1));
    row->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(entry.slider, 1, wxALIGN_CENTER_VERTICAL);
    row->Add(entry.valueText, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    sizer->Add(row, 0, wxEXPAND | wxALL, 4);
    // Growing the vector invalidates pointers that Find has returned, so rows are added only while
    // the dialog is being constructed.
    m_sliders.push_back(entry);
}

void AdjustPreviewDlg::FinishLayout(wxSizer* content, const char* lingoKey) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(content, 1, wxEXPAND | wxALL, 8);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    m_ok = dynamic_cast<wxButton*>(FindWindow(wxID_OK));
    Bind(wxEVT_BUTTON, &AdjustPreviewDlg::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &AdjustPreviewDlg::OnCancel, this, wxID_CANCEL);
    lingo_dialog(this, lingoKey);
    // This runs inside the derived constructor's body, so the virtual ValueText already reaches
    // that class's override: the gamma dialog's starting 10 shows as "1.0".
    for (AdjustSlider& s : m_sliders)
        s.valueText->SetLabel(ValueText(s));
    // OK stays disabled until OnSliderChanged sees a value that really differs.
    if (m_ok) m_ok->Enable(false);
    CentreOnParent();
}

AdjustSlider* AdjustPreviewDlg::Find(int id) {
    for (AdjustSlider& s : m_sliders)
        if (s.id == id) return &s;
    return nullptr;
}

wxSlider* AdjustPreviewDlg::Slider(int id) const {
    for (const AdjustSlider& s : m_sliders)
        if (s.id == id) return s.slider;
    return nullptr;
}

wxString AdjustPreviewDlg::ValueText(const AdjustSlider& slider) const {
    return wxString::Format("%d", slider.value);
}

bool AdjustPreviewDlg::IsOkEnabled() const {
    return m_ok && m_ok->IsEnabled();
}

void AdjustPreviewDlg::OnScroll(wxScrollEvent& event) {
    OnSliderChanged(event.GetId());
}

void AdjustPreviewDlg::RestoreImage() {
    if (m_host.restoreUndoSnapshot) m_host.restoreUndoSnapshot();
}

// Asks the host for the image on every call instead of keeping the pointer, so a buffer replaced
// in the meantime does no harm. False, for no image or a failed operation, tells the callers to
// skip the refresh.
bool AdjustPreviewDlg::ApplyToView() {
    uint8_t* image = m_host.image ? m_host.image() : nullptr;
    if (!image) return false;
    return ApplyAdjustment(image);
}

void AdjustPreviewDlg::OnSliderChanged(int sliderId) {
    AdjustSlider* moved = Find(sliderId);
    if (!moved) return;
    const int before = moved->value;
    // All sliders are read again, not just the moved one, because ApplyAdjustment uses the whole
    // set.
    for (AdjustSlider& s : m_sliders)
        s.value = s.slider->GetValue();
    // One thumb release can raise both a release and a changed event; the second finds the value
    // unchanged and stops here instead of repeating the work.
    if (moved->value == before) return;
    if (m_ok) m_ok->Enable(true);
    moved->valueText->SetLabel(ValueText(*moved));
    // Restoring must come before applying: moving Brightness from 10 to 20 then applies 20 to the
    // untouched image, not 20 on top of the earlier 10.
    RestoreImage();
    if (ApplyToView() && m_host.refresh) m_host.refresh();
}

void AdjustPreviewDlg::OnOK(wxCommandEvent&) {
    // Picks up any slider position that has not yet come through OnSliderChanged, so the final
    // image matches what the controls show.
    for (AdjustSlider& s : m_sliders)
        s.value = s.slider->GetValue();
    RestoreImage();
    if (ApplyToView() && m_host.refresh) m_host.refresh();
    EndModal(wxID_OK);
}

void AdjustPreviewDlg::OnCancel(wxCommandEvent&) {
    RestoreImage();
    // Refreshes without the ApplyToView condition, since the view may still be showing the last
    // preview.
    if (m_host.refresh) m_host.refresh();
    EndModal(wxID_CANCEL);
}

CAdjustBCDlg::CAdjustBCDlg(wxWindow* parent, ImageDialogHost host)
    : AdjustPreviewDlg(parent, 519, "Adjust Brightness/Contrast", std::move(host)) {
    auto* content = new wxBoxSizer(wxVERTICAL);
    // Brightness() reads entry 0 and Contrast() entry 1, so these two calls must keep their order.
    AddSlider(content, "Brightness", 1389, 1405, -150, 150, 10, 0);
    AddSlider(content, "Contrast", 1223, 1407, -200, 200, 10, 0);
    FinishLayout(content, "IDD_ADJUSTBC");
}

bool CAdjustBCDlg::ApplyAdjustment(uint8_t* image) {
    // Contrast works on the already brightened pixels; swapping the two calls can change the
    // result.
    DibAdjustBrightness(image, Brightness());
    DibAdjustContrast(image, Contrast());
    return true;
}

CAdjustGammaDlg::CAdjustGammaDlg(wxWindow* parent, ImageDialogHost host)
    : AdjustPreviewDlg(parent, 508, "Gamma Adjustment", std::move(host)) {
    auto* content = new wxBoxSizer(wxVERTICAL);
    // The slider counts tenths: 1 to 30 means gamma 0.1 to 3.0, and the starting 10 is 1.0, which
    // changes nothing.
    AddSlider(content, "Gamma", 1217, 1408, 1, 30, 1, 10);
    FinishLayout(content, "IDD_GAMMA");
}

bool CAdjustGammaDlg::ApplyAdjustment(uint8_t* image) {
    return DibGamma(image, GammaValue() / 10.0);
}

wxString CAdjustGammaDlg::ValueText(const AdjustSlider& slider) const {
    return wxString::Format("%.1f", slider.value / 10.0);
}

CAdjustHmsDlg::CAdjustHmsDlg(wxWindow* parent, ImageDialogHost host)
    : AdjustPreviewDlg(parent, 509, "Hightlight/Midtone/Shadow", std::move(host)) {
    auto* content = new wxBoxSizer(wxVERTICAL);
    AddSlider(content, "HL", 1313, 1414, -100, 100, 10, 0);
    AddSlider(content, "M", 1320, 1415, -100, 100, 10, 0);
    AddSlider(content, "S", 1339, 1416, -100, 100, 10, 0);
    FinishLayout(content, "IDD_HMS");
}

bool CAdjustHmsDlg::ApplyAdjustment(uint8_t* image) {
    // Positions follow the constructor's AddSlider order: HL, M, S.
    DibAdjustHms(image, m_sliders[0].value, m_sliders[1].value, m_sliders[2].value);
    return true;
}

CAdjustColorDlg::CAdjustColorDlg(wxWindow* parent, ImageDialogHost host)
    : AdjustPreviewDlg(parent, 527, "Adjust Color", std::move(host)) {
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* models = new wxStaticBoxSizer(wxHORIZONTAL, this, "Color Modules");
    for (const ColorModelLayout& model : kColorModels) {
        // Only the first button carries wxRB_GROUP; the following ones join its group, which makes
        // the four exclusive.
        auto* radio = new wxRadioButton(models->GetStaticBox(), model.radioId, model.label, wxDefaultPosition,
                                        wxDefaultSize, model.radioId == 1146 ? wxRB_GROUP : 0);
        radio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& e) { SelectModel(e.GetId()); });
        models->Add(radio, 0, wxALL, 4);
    }
    content->Add(models, 0, wxEXPAND | wxALL, 4);
    const int sliderIds[3] = {1421, 1423, 1425}, textIds[3] = {1483, 1487, 1491};
    for (int i = 0; i < 3; ++i)
        AddSlider(content, kColorModels[0].letters[i], sliderIds[i], textIds[i], -100, 100, 10, 0,
                  &m_letters[i]);
    // AddSlider creates labels with wxID_ANY, so they get their ids here, before FinishLayout
    // hands the dialog to lingo_dialog.
    m_letters[0]->SetId(1470);
    m_letters[1]->SetId(1473);
    m_letters[2]->SetId(1477);
    FinishLayout(content, "IDD_COLOR");
}

// Switches the three sliders to another model's letters, ranges and ticks and sets them to zero.
// An id that is not in kColorModels changes nothing.
void CAdjustColorDlg::SelectModel(int radioId) {
    for (size_t m = 0; m < std::size(kColorModels); ++m) {
        const ColorModelLayout& layout = kColorModels[m];
        if (layout.radioId != radioId) continue;
        m_model = int(m);
        // Needed when code calls this rather than a click; SetValue raises no radio event, so it
        // doesn't call back in here.
        if (auto* radio = dynamic_cast<wxRadioButton*>(FindWindow(radioId))) radio->SetValue(true);
        for (int i = 0; i < 3; ++i) {
            AdjustSlider& s = m_sliders[size_t(i)];
            m_letters[i]->SetLabel(layout.letters[i]);
            // Setting the slider from code raises no scroll event, so the stored value is zeroed
            // by hand; a stale one would spoil the comparison in OnSliderChanged.
            s.value = 0;
            s.slider->SetRange(-layout.range[i], layout.range[i]);
            s.slider->SetValue(0);
            s.slider->SetTickFreq(layout.tick[i]);
            s.valueText->SetLabel("0");
        }
        // The image keeps the last preview until the next slider move, OK or Cancel.
        if (m_ok) m_ok->Enable(false);
        return;
    }
}

bool CAdjustColorDlg::ApplyAdjustment(uint8_t* image) {
    DibAdjustColor(image, m_model, m_sliders[0].value, m_sliders[1].value, double(m_sliders[2].value));
    return true;
}
