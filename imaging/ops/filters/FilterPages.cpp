// FilterPages.cpp - the enhance, edge and morphological pages: their controls, stored settings,
// previews and filters.
#include "imaging/ops/filters/FilterPages.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>

#include "imaging/ops/filters/BuiltinKernels.h"
#include "imaging/ops/filters/DibEdge.h"
#include "imaging/ops/filters/DibEnhance.h"
#include "imaging/ops/filters/DibMorphology.h"
#include "imaging/ops/filters/FilterPreview.h"
#include "platform/lingo/Lingo.h"
#include "platform/picfile/DibLayout.h"

namespace {

// Builds three option pages and keeps their controls, fields and preview in step. Each constructor
// loads the stored settings into fields_, creates the controls and binds the change events last. A
// change then takes one path: controls into fields_, fields_ into the store, then a refresh of the
// preview. The preview and ApplyFilter pass on a page number and no settings, so they work from
// what was stored, and storing has to come before refreshing. Radio buttons stand for codes by
// their position in the group.
constexpr int kEqualizationMethods = 4;

// The position of a label becomes the code that CheckedIndex returns, so the labels must stay in
// the order of the codes. There must be no more labels than ids, since ids[i] is read without a
// check.
template <size_t N>
std::vector<wxRadioButton*> AddRadios(wxWindow* parent, wxSizer* sizer, const int (&ids)[N],
                                      std::initializer_list<const char*> labels) {
    std::vector<wxRadioButton*> buttons;
    size_t i = 0;
    for (const char* label : labels) {
        // wxRB_GROUP on the first button starts a new group, so two sets on one page, such as
        // shapes and sizes, are checked independently of each other.
        buttons.push_back(new wxRadioButton(parent, ids[i], label, wxDefaultPosition, wxDefaultSize,
                                            i == 0 ? wxRB_GROUP : 0));
        sizer->Add(buttons.back(), 0, wxALL, 2);
        ++i;
    }
    return buttons;
}

// The fallback comes back when no button is checked or the list is empty; callers pass the present
// field value, which then stays as it was.
int CheckedIndex(const std::vector<wxRadioButton*>& buttons, int fallback) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->GetValue()) return int(i);
    return fallback;
}

// An index outside the group is ignored, so a stored code without a button leaves the group as it
// is.
void Check(const std::vector<wxRadioButton*>& buttons, int index) {
    if (index >= 0 && index < int(buttons.size())) buttons[size_t(index)]->SetValue(true);
}

// Hiding a button does not uncheck it, so CheckedIndex still finds the choice of a hidden group
// and the choice is there again when the group is shown.
void ShowAll(const std::vector<wxRadioButton*>& buttons, bool show) {
    for (wxRadioButton* b : buttons)
        b->Show(show);
}

// The preview runs the page's filter on a piece of the picture through a callback that holds the
// page number by value. The window belongs to its wx parent, so the returned pointer must not be
// deleted.
CFilterPreview* AddPreview(wxWindow* parent, wxSizer* sizer, FilterImageSource image, int page) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, parent, "Sample");
    auto* preview = new CFilterPreview(parent, std::move(image),
                                       [page](uint8_t* piece) { ApplyStoredPageFilter(piece, page); });
    box->Add(preview, 1, wxEXPAND | wxALL, 4);
    sizer->Add(box, 1, wxEXPAND | wxALL, 4);
    return preview;
}

// Every radio button and spin control of a page runs `changed`.
void BindChanges(wxWindow* page, const std::function<void(bool fromRadio)>& changed) {
    // These are command events, which wx passes up from a control to its parent. Binding on the
    // page therefore also covers option buttons created later, without binding again after each
    // rebuild. The flag tells radio buttons from the other controls.
    page->Bind(wxEVT_RADIOBUTTON, [changed](wxCommandEvent&) { changed(true); });
    page->Bind(wxEVT_SPINCTRL, [changed](wxSpinEvent&) { changed(false); });
    page->Bind(wxEVT_CHECKBOX, [changed](wxCommandEvent&) { changed(false); });
}

}  // namespace

CEnhancePage::CEnhancePage(wxWindow* parent, FilterImageSource image)
    : CFilterPage(parent), fields_(ReadEnhanceSettings()) {
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* filterBox = new wxStaticBoxSizer(wxVERTICAL, this, "Filter");
    // "Flatten" holds position 6, which has no filter code, so that "Median" and "Rank" fall on
    // their codes 7 and 8. Removing it would shift both.
    filters_ = AddRadios(this, filterBox, kFilterIds,
                         {"Low Pass", "High Pass", "Gauss", "High Gauss", "Equalization", "Sharpness",
                          "Flatten", "Median", "Rank"});
    // No operation stands behind "Flatten".
    filters_[kFlattenFilter]->Enable(false);
    columns->Add(filterBox, 0, wxEXPAND | wxALL, 4);
    optionBox_ = new wxStaticBoxSizer(wxVERTICAL, this, "Option");
    optionButtons_ = new wxBoxSizer(wxVERTICAL);
    optionBox_->Add(optionButtons_, 0, wxEXPAND);
    passes_ = AddFilterSpin(this, optionBox_, "Passes", kPassesId, 1, kMaxFilterPasses, fields_.passes);
    strength_ =
        AddFilterSpin(this, optionBox_, "Strength", kStrengthId, 1, kMaxFilterStrength, fields_.strength);
    window_ = AddFilterSpin(this, optionBox_, "Windows", kWindowId, 1, kMaxFilterWindow, fields_.window);
    rank_ = AddFilterSpin(this, optionBox_, "Rank", kRankId, 1, kMaxFilterPercent, fields_.rank);
    columns->Add(optionBox_, 1, wxEXPAND | wxALL, 4);
    preview_ = AddPreview(this, columns, std::move(image), kEnhancePage);
    SetSizer(columns);
    // The button of a stored "Flatten" is disabled, so it is not checked here.
    if (fields_.filter != kFlattenFilter) Check(filters_, fields_.filter);
    // Needs optionButtons_ and the four spin controls, as it fills the one and shows or hides the
    // others.
    RebuildOptions();
    // The comparison works because fields_ still holds the old filter until Changed reads the
    // controls. Going from Low Pass to Rank compares 8 with 0 and asks for a rebuild; a click on a
    // size button afterwards compares 8 with 8 and does not.
    BindChanges(this, [this](bool fromRadio) {
        // The filter buttons rebuild the option buttons; the option buttons only change the fields.
        Changed(fromRadio && CheckedIndex(filters_, fields_.filter) != fields_.filter);
    });
}

void CEnhancePage::ReadControls() {
    fields_.filter = CheckedIndex(filters_, fields_.filter);
    fields_.passes = passes_->GetValue();
    fields_.strength = strength_->GetValue();
    fields_.window = window_->GetValue();
    fields_.rank = rank_->GetValue();
    std::vector<wxRadioButton*> buttons;
    // options_ can also hold the tiles check box. The cast leaves it out, so that positions count
    // radio buttons alone.
    for (wxWindow* w : options_)
        if (auto* radio = dynamic_cast<wxRadioButton*>(w)) buttons.push_back(radio);
    if (fields_.filter == kEnhanceHistogram) {
        fields_.method = CheckedIndex(buttons, fields_.method);
        // tiles_ is null unless the equalization options are built. Right after a switch to that
        // filter they are not, because the controls are read before the rebuild.
        fields_.scope = tiles_ && tiles_->GetValue() ? kEnhanceTiles : kEnhanceWholePicture;
    } else if (!buttons.empty()) {
        fields_.size = CheckedIndex(buttons, fields_.size);
    }
}

// Replaces the option buttons with those of fields_.filter and shows the spin controls that go
// with it. It reads fields_ and not the filter buttons, so fields_.filter must be up to date
// first.
void CEnhancePage::RebuildOptions() {
    for (wxWindow* w : options_)
        w->Destroy();
    options_.clear();
    // The check box was in options_ and has just been destroyed; a pointer left here would be used
    // by the next ReadControls.
    tiles_ = nullptr;
    optionButtons_->Clear();
    if (fields_.filter == kEnhanceHistogram) {
        const char* methods[kEqualizationMethods] = {"ids_linear", "ids_exp", "ids_log", "ids_pdbestfit"};
        for (int i = 0; i < kEqualizationMethods; ++i) {
            auto* radio = new wxRadioButton(this, kFirstOptionId + i, FilterText(methods[i]),
                                            wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
            radio->SetValue(i == fields_.method);
            optionButtons_->Add(radio, 0, wxALL, 2);
            options_.push_back(radio);
        }
        tiles_ = new wxCheckBox(this, kTilesBoxId, FilterText("ids_pdequalize"));
        tiles_->SetValue(fields_.scope != kEnhanceWholePicture);
        optionButtons_->Add(tiles_, 0, wxALL, 2);
        options_.push_back(tiles_);
        ShowFilterSpin(strength_, false);
        ShowFilterSpin(passes_, false);
        ShowFilterSpin(window_, true);
        // The window is the tile size, which has no meaning when the whole picture is equalized.
        window_->Enable(fields_.scope != kEnhanceWholePicture);
        ShowFilterSpin(rank_, false);
    } else {
        const bool highGauss = fields_.filter == kEnhanceHigauss;
        const char* sizes[kKernelSizeCodes] = {"3 x 3", "5 x 5", "7 x 7"};
        // The same size code means one step more for High Gauss: code 0 is labelled 5 x 5 here and
        // 3 x 3 for the other filters.
        const char* highSizes[kKernelSizeCodes] = {"5 x 5", "7 x 7", "9 x 9"};
        for (int i = 0; i < kKernelSizeCodes; ++i) {
            auto* radio = new wxRadioButton(this, kFirstOptionId + i, highGauss ? highSizes[i] : sizes[i],
                                            wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
            radio->SetValue(i == fields_.size);
            optionButtons_->Add(radio, 0, wxALL, 2);
            options_.push_back(radio);
        }
        ShowFilterSpin(window_, false);
        ShowFilterSpin(passes_, true);
        const bool rankFilter = fields_.filter == kEnhanceMedian || fields_.filter == kEnhanceRank;
        if (rankFilter) ShowFilterSpin(strength_, false);
        // Median and Rank have hidden the strength above. For "Flatten" neither line runs, and the
        // control keeps the visibility it had.
        if (fields_.filter != kFlattenFilter && !rankFilter) ShowFilterSpin(strength_, true);
        ShowFilterSpin(rank_, fields_.filter == kEnhanceRank);
    }
    Layout();
}

// The controls are read first because RebuildOptions chooses its buttons by fields_.filter, and
// the settings are stored before the refresh because the preview's callback receives no settings
// from here.
void CEnhancePage::Changed(bool rebuild) {
    ReadControls();
    if (rebuild) RebuildOptions();
    // The tiles check box does not cause a rebuild, so the window control has to be enabled or
    // disabled here when the box is toggled.
    if (fields_.filter == kEnhanceHistogram) window_->Enable(fields_.scope != kEnhanceWholePicture);
    StoreEnhanceSettings(fields_);
    preview_->Refresh();
}

// Stores without redrawing the preview or rebuilding the options.
void CEnhancePage::StoreFromControls() {
    ReadControls();
    StoreEnhanceSettings(fields_);
}

// Works from the stored settings, so a value still only in the controls has no effect until
// StoreFromControls or Changed has run.
bool CEnhancePage::ApplyFilter(uint8_t* image) {
    return ApplyStoredPageFilter(image, kEnhancePage);
}

// Records this page as the current one and resets the preview's origin. The options are rebuilt
// from fields_; the settings are not read from the store again.
void CEnhancePage::Activated() {
    StoreCurrentFilterPage(kEnhancePage);
    preview_->ResetOrigin();
    RebuildOptions();
}

CEdgePage::CEdgePage(wxWindow* parent, FilterImageSource image)
    : CFilterPage(parent), fields_(ReadEdgeSettings()) {
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* filterBox = new wxStaticBoxSizer(wxVERTICAL, this, "Filters");
    // The position is the operator code, so the disabled "Variance" keeps its place ahead of
    // "Horizontal" and "Vertical".
    operators_ = AddRadios(this, filterBox, kOperatorIds,
                           {"Sobel", "Roberts", "Sculpt", "Laplace", "Variance", "Horizontal", "Vertical"});
    // No operation stands behind "Variance".
    operators_[kVarianceOperator]->Enable(false);
    columns->Add(filterBox, 0, wxEXPAND | wxALL, 4);
    auto* options = new wxStaticBoxSizer(wxVERTICAL, this, "Option");
    sizes_ = AddRadios(this, options, kSizeIds, {"3 x 3", "5 x 5", "7 x 7"});
    passes_ = AddFilterSpin(this, options, "Passes", kPassesId, 1, kMaxFilterPasses, fields_.passes);
    strength_ =
        AddFilterSpin(this, options, "Strength", kStrengthId, 1, kMaxFilterStrength, fields_.strength);
    columns->Add(options, 1, wxEXPAND | wxALL, 4);
    preview_ = AddPreview(this, columns, std::move(image), kEdgePage);
    SetSizer(columns);
    if (fields_.op != kVarianceOperator) Check(operators_, fields_.op);
    Check(sizes_, fields_.size);
    ShowOperatorControls();
    BindChanges(this, [this](bool) { Changed(); });
}

// Sobel and Roberts show none of the three options. Laplace, Horizontal and Vertical show sizes,
// passes and strength; any other operator shows passes and strength without sizes.
void CEdgePage::ShowOperatorControls() {
    const int op = fields_.op;
    const bool sizes = op == kEdgeLaplace || op == kEdgeHorizontal || op == kEdgeVertical;
    const bool passes = op != kEdgeSobel && op != kEdgeRoberts;
    ShowAll(sizes_, sizes);
    ShowFilterSpin(passes_, passes);
    ShowFilterSpin(strength_, passes);
    Layout();
}

// Hidden controls are read as well, so a size or strength that the present operator does not show
// is still stored and kept for the next one.
void CEdgePage::StoreFromControls() {
    fields_.op = CheckedIndex(operators_, fields_.op);
    fields_.size = CheckedIndex(sizes_, fields_.size);
    fields_.passes = passes_->GetValue();
    fields_.strength = strength_->GetValue();
    StoreEdgeSettings(fields_);
}

void CEdgePage::Changed() {
    // Storing also updates fields_.op, which ShowOperatorControls reads to decide what is visible.
    StoreFromControls();
    ShowOperatorControls();
    preview_->Refresh();
}

bool CEdgePage::ApplyFilter(uint8_t* image) {
    return ApplyStoredPageFilter(image, kEdgePage);
}

void CEdgePage::Activated() {
    StoreCurrentFilterPage(kEdgePage);
    preview_->ResetOrigin();
    ShowOperatorControls();
}

// image_ takes a copy of the source, because the parameter itself is moved into the preview
// further down while ShowOperationControls goes on asking for the picture.
CMorPage::CMorPage(wxWindow* parent, FilterImageSource image)
    : CFilterPage(parent), image_(image), fields_(ReadMorphologySettings()) {
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* filterBox = new wxStaticBoxSizer(wxVERTICAL, this, "Filters");
    operations_ = AddRadios(this, filterBox, kOperationIds,
                            {"Erode", "Dilate", "Open", "Close", "Top hat", "Well", "Gradient", "Distance",
                             "Thinning", "Watershed"});
    // No operation stands behind "Watershed".
    operations_[kWatershedOperation]->Enable(false);
    columns->Add(filterBox, 0, wxEXPAND | wxALL, 4);
    auto* options = new wxStaticBoxSizer(wxVERTICAL, this, "Option");
    shapes_ = AddRadios(this, options, kShapeIds,
                        {"2 x 2 Square", "3 x 1 Row", "1 x 3 Colomn", "3 x 3 Cross", "5 x 5 Circle",
                         "7 x 7 Circle", "11 x 11 Circle"});
    sizes_ = AddRadios(this, options, kSizeIds, {"3 x 3", "5 x 5", "7 x 7"});
    threshold_ =
        AddFilterSpin(this, options, "Threshold", kThresholdId, 1, kMaxFilterPercent, fields_.threshold);
    passes_ = AddFilterSpin(this, options, "Passes", kPassesId, 1, kMaxFilterPasses, fields_.passes);
    strength_ =
        AddFilterSpin(this, options, "Strength", kStrengthId, 1, kMaxFilterStrength, fields_.strength);
    columns->Add(options, 1, wxEXPAND | wxALL, 4);
    preview_ = AddPreview(this, columns, std::move(image), kMorphologicalPage);
    SetSizer(columns);
    Check(shapes_, fields_.shape);
    Check(sizes_, fields_.size);
    ShowOperationControls();
    BindChanges(this, [this](bool) { Changed(); });
}

// Fits the page to the picture and the operation. The picture is asked for on each call, so a
// change between grey and colour is picked up at the next change or activation; without a picture
// it counts as not colour.
void CMorPage::ShowOperationControls() {
    const uint8_t* image = image_();
    const bool colour = image && DibHeader(image)->biBitCount == 24;
    // Gradient, distance and thinning work on 8-bit images alone. The loop stops before
    // "Watershed", which would otherwise be enabled again for a grey picture.
    for (int op = kFirstGreyOnlyOperation; op < kWatershedOperation; ++op)
        operations_[size_t(op)]->Enable(!colour);
    // A choice whose button is disabled falls back to Erode in fields_, and the Check below moves
    // the mark to that button.
    if ((colour && fields_.operation >= kFirstGreyOnlyOperation) || fields_.operation == kWatershedOperation)
        fields_.operation = kMorphErode;
    Check(operations_, fields_.operation);
    const int op = fields_.operation;
    // These tests rely on the order of the operation codes. Top hat, code 4, shows sizes, passes
    // and strength; Distance, code 7, shows the threshold alone. Renumbering the codes would show
    // the wrong controls.
    ShowAll(shapes_, op <= kMorphClose);
    ShowAll(sizes_, op >= kMorphTophat && op <= kMorphGradient);
    ShowFilterSpin(passes_, op <= kMorphGradient);
    ShowFilterSpin(threshold_, op >= kMorphDistance);
    ShowFilterSpin(strength_, op == kMorphTophat || op == kMorphWell);
    Layout();
}

void CMorPage::StoreFromControls() {
    fields_.operation = CheckedIndex(operations_, fields_.operation);
    fields_.shape = CheckedIndex(shapes_, fields_.shape);
    fields_.size = CheckedIndex(sizes_, fields_.size);
    fields_.threshold = threshold_->GetValue();
    fields_.passes = passes_->GetValue();
    fields_.strength = strength_->GetValue();
    StoreMorphologySettings(fields_);
}

// ShowOperationControls comes after storing because it works on the operation just read into
// fields_.
void CMorPage::Changed() {
    StoreFromControls();
    ShowOperationControls();
    preview_->Refresh();
}

bool CMorPage::ApplyFilter(uint8_t* image) {
    return ApplyStoredPageFilter(image, kMorphologicalPage);
}

// The controls are fitted again here because the picture may have another depth than when the page
// was last shown.
void CMorPage::Activated() {
    StoreCurrentFilterPage(kMorphologicalPage);
    preview_->ResetOrigin();
    ShowOperationControls();
}
