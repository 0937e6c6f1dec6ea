// StitchWizard.cpp - the stitching wizard's pages, their defaults and the options they store.
#include "imaging/multi/stitch/StitchWizard.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "platform/lingo/LingoDialog.h"

namespace {

// Builds the stitching wizard: an image page when images are offered, then two pages of options.
// The sheet owns the one set of options, read from the settings before any page is made, and the
// pages fill their controls from it. Leaving an option page copies its controls back into that set
// and writes them to the settings. The controls are tied to the option fields by position, through
// tables and index functions that must keep the same order.
constexpr size_t kWizardFewestImages = 2;
constexpr int kWizardGap = 4;
constexpr int kSliderWidth = 260;

wxString WizardText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// The position of a key is the option value it stands for, so keys can't be reordered without
// changing the meaning of stored settings. "ids_none" is 2 for the straightening but 0 for the
// seam finder.
struct ComboSpec {
    int id;
    const char* label;
    std::vector<const char*> keys;
};

// Row i belongs to the field PageOneField returns for i: row 1, the projection, goes with
// wrapType.
const ComboSpec kCombos[5] = {
    {CStitchOption1Page::kDirection, "Panorama Straighten:", {"ids_horz", "ids_vert", "ids_none"}},
    {CStitchOption1Page::kProjection,
     "Projection Type:",
     {"ids_stitchplane", "ids_stitchcylindrical", "ids_stitchspherical", "ids_stitchfisheye",
      "ids_stitchstereographic", "ids_stitchmercator", "ids_stitchtransversemercator"}},
    {CStitchOption1Page::kSeamFinder,
     "Seam Finder:",
     {"ids_none", "ids_stitchseamfindervoronoi", "ids_stitchseamfindergraphcutcolor",
      "ids_stitchseamfindergraphcutcolorgrad"}},
    {CStitchOption1Page::kExposureCompensation,
     "Exposure Compensation:",
     {"ids_none", "ids_stitchecgain", "ids_stitchecbg"}},
    {CStitchOption1Page::kBundleAdjust, "Bundle Adjust:", {"ids_stitchbaray", "ids_stitchbareproj"}},
};

// Returns a pointer into the options passed in, valid as long as they are. The index is not
// checked and must be 0 to 4.
int* PageOneField(StitchOptions& o, int index) {
    int* fields[5] = {&o.direction, &o.wrapType, &o.seamFinder, &o.exposureCompensation, &o.bundleAdjust};
    return fields[index];
}

// The lower end must agree with the clamp in ReadStitchOptions: 1 for the two confidences, 0 for
// the two strengths.
struct SliderSpec {
    const char* label;
    int low;
};

const SliderSpec kSliderSpecs[4] = {
    {"Match Confidence:", 1}, {"Panorama Confidence:", 1}, {"Match Strength:", 0}, {"Blend Strength:", 0}};
constexpr int kSliderTop = 100;

// The order matches kSliderSpecs, and the index must be 0 to 3.
int* PageTwoField(StitchOptions& o, int index) {
    int* fields[4] = {&o.matchConf, &o.confThresh, &o.matchStrength, &o.blendStrength};
    return fields[index];
}

}  // namespace

CStitchImagePage::CStitchImagePage(CStitchPropertySheet* sheet, std::vector<ImageListItem> available)
    : wxWizardPageSimple(sheet) {
    // The Next button belongs to the sheet and serves all pages, so it is changed only while this
    // page is shown. No page is current during construction, so the picker's first call changes
    // nothing.
    picker_ = new ImagePicker(this, std::move(available), PickRule::kEachOnce, [this, sheet] {
        if (wxWindow* next = sheet->FindWindow(wxID_FORWARD))
            if (sheet->GetCurrentPage() == this)
                next->Enable(picker_ && picker_->Selected().size() >= kWizardFewestImages);
    });
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(picker_, 1, wxEXPAND);
    SetSizerAndFit(column);
    lingo_dialog_controls(this, "IDD_STITCHIMAGE");
}

CStitchOption1Page::CStitchOption1Page(CStitchPropertySheet* sheet)
    : wxWizardPageSimple(sheet), sheet_(sheet) {
    auto* grid = new wxFlexGridSizer(2, kWizardGap, kWizardGap);
    for (int i = 0; i < 5; ++i) {
        grid->Add(new wxStaticText(this, wxID_ANY, kCombos[i].label), 0, wxALIGN_CENTER_VERTICAL);
        combos_[i] = new wxChoice(this, kCombos[i].id);
        for (const char* key : kCombos[i].keys)
            combos_[i]->Append(WizardText(key));
        grid->Add(combos_[i], 1, wxEXPAND);
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxEXPAND | wxALL, kWizardGap);
    column->Add(new wxButton(this, kDefaults, "Defaults"), 0, wxALL, kWizardGap);
    SetSizerAndFit(column);
    lingo_dialog_controls(this, "IDD_STITCHOPTION1");
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // Resets just this page's five fields, in memory; the settings are written when the
            // page is stored.
            StitchOptions d;
            StitchOptions& o = sheet_->options();
            for (int i = 0; i < 5; ++i)
                *PageOneField(o, i) = *PageOneField(d, i);
            ShowOptions();
        },
        kDefaults);
    ShowOptions();
}

// The values serve directly as list positions, which the clamping on reading makes valid: a
// wrapType of 1 selects the second projection.
void CStitchOption1Page::ShowOptions() {
    for (int i = 0; i < 5; ++i)
        combos_[i]->SetSelection(*PageOneField(sheet_->options(), i));
}

void CStitchOption1Page::Store() {
    for (int i = 0; i < 5; ++i)
        *PageOneField(sheet_->options(), i) = combos_[i]->GetSelection();
    WriteStitchPageOneOptions(sheet_->settings(), sheet_->options());
}

CStitchOption2Page::CStitchOption2Page(CStitchPropertySheet* sheet)
    : wxWizardPageSimple(sheet), sheet_(sheet) {
    auto* grid = new wxFlexGridSizer(3, kWizardGap, kWizardGap);
    for (int i = 0; i < 4; ++i) {
        grid->Add(new wxStaticText(this, wxID_ANY, kSliderSpecs[i].label), 0, wxALIGN_CENTER_VERTICAL);
        // The slider starts at its lower end only until ShowOptions, at the end of the
        // constructor, gives it the real value.
        sliders_[i] = new wxSlider(this, kSliders[i], kSliderSpecs[i].low, kSliderSpecs[i].low, kSliderTop,
                                   wxDefaultPosition, wxSize(kSliderWidth, -1));
        grid->Add(sliders_[i], 1, wxEXPAND);
        // The text is as long as a value can get, so the layout leaves room for three digits.
        values_[i] = new wxStaticText(this, kValues[i], "100");
        grid->Add(values_[i], 0, wxALIGN_CENTER_VERTICAL);
        // Moving a slider changes only the number beside it; the options keep their old value
        // until Store.
        sliders_[i]->Bind(wxEVT_SLIDER, [this, i](wxCommandEvent&) {
            values_[i]->SetLabel(wxString::Format("%d", sliders_[i]->GetValue()));
        });
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxEXPAND | wxALL, kWizardGap);
    column->Add(new wxButton(this, kDefaults, "Defaults"), 0, wxALL, kWizardGap);
    SetSizerAndFit(column);
    lingo_dialog_controls(this, "IDD_STITCHOPTION2");
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            StitchOptions d;
            for (int i = 0; i < 4; ++i)
                *PageTwoField(sheet_->options(), i) = *PageTwoField(d, i);
            ShowOptions();
        },
        kDefaults);
    ShowOptions();
}

void CStitchOption2Page::ShowOptions() {
    for (int i = 0; i < 4; ++i) {
        const int value = *PageTwoField(sheet_->options(), i);
        sliders_[i]->SetValue(value);
        // The label is set here directly, so it does not depend on a slider event.
        values_[i]->SetLabel(wxString::Format("%d", value));
    }
}

void CStitchOption2Page::Store() {
    for (int i = 0; i < 4; ++i)
        *PageTwoField(sheet_->options(), i) = sliders_[i]->GetValue();
    WriteStitchPageTwoOptions(sheet_->settings(), sheet_->options());
}

// The options are read through settings_, so that member has to be initialised first; the order of
// declaration in the class decides this, not the order of this list.
CStitchPropertySheet::CStitchPropertySheet(wxWindow* parent, StitchSettings settings,
                                           std::vector<ImageListItem> available)
    : wxWizard(parent, wxID_ANY, WizardText("ids_stitch")),
      settings_(std::move(settings)),
      options_(ReadStitchOptions(settings_)) {
    // Without images to offer there is no image page, image_ stays null and the wizard starts with
    // the first option page.
    if (!available.empty()) image_ = new CStitchImagePage(this, std::move(available));
    option1_ = new CStitchOption1Page(this);
    option2_ = new CStitchOption2Page(this);
    if (image_) wxWizardPageSimple::Chain(image_, option1_);
    wxWizardPageSimple::Chain(option1_, option2_);
    // Adding the pages to the page area's sizer lets the wizard grow to fit the largest of them.
    for (wxWizardPage* page : {static_cast<wxWizardPage*>(image_), static_cast<wxWizardPage*>(option1_),
                               static_cast<wxWizardPage*>(option2_)})
        if (page) GetPageAreaSizer()->Add(page);
    // The event names the page being left, which is never null, so without an image page the first
    // test fails before image_ is used. Fewer than two images veto the move forward.
    Bind(wxEVT_WIZARD_PAGE_CHANGING, [this](wxWizardEvent& event) {
        wxWizardPage* page = event.GetPage();
        if (page == image_ && event.GetDirection() &&
            image_->picker().Selected().size() < kWizardFewestImages) {
            event.Veto();
            return;
        }
        // An option page is stored on the way back as well as forward, so its choices survive
        // moving between pages.
        if (page == option1_) option1_->Store();
        if (page == option2_) option2_->Store();
    });
    // The picker's callback runs only on picker activity, so the state of Next has to be worked
    // out anew whenever the image page appears.
    Bind(wxEVT_WIZARD_PAGE_CHANGED, [this](wxWizardEvent& event) {
        if (event.GetPage() == image_)
            FindWindow(wxID_FORWARD)->Enable(image_->picker().Selected().size() >= kWizardFewestImages);
    });
}

// Returns true when the wizard is finished and false when it is cancelled. Cancelling on the
// second option page does not undo the first page's options, which were written on leaving it.
bool CStitchPropertySheet::Run() {
    return RunWizard(image_ ? static_cast<wxWizardPage*>(image_) : option1_);
}
