// ProcessingDialogs.cpp - the processing filters' dialogs: sliders, previews from the source image,
// defaults and the report of failed calls.
#include "imaging/ops/ProcessingDialogs.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "platform/lingo/Lingo.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/pixwork/Pixwork.h"

namespace {

// Shows a filter's sliders in a modal dialog and runs the filter on the view's own image. Each
// factory at the end gives CProcessingFilterDlg its slider ranges and a function that turns slider
// positions into one pwx_ call. The opening preview works on the untouched source; a slider
// release, Defaults and OK call Restore and then ApplyFilter, in that order, because the filter
// changes the image it is given. Cancel only restores. The small functions before the class turn
// slider values into window sizes the denoisers are called with.
constexpr int kFirstPreviewMs = 200;  // the slow denoisers first show the dialog, then preview
constexpr int kRecursiveId = 1197;
constexpr int kNormalizedId = 1207;
constexpr int kRecursiveKind = 1;
constexpr int kNormalizedKind = 2;
constexpr int kSmallestBlock = 2;
constexpr int kLlcTop = 100;  // the filter takes 101 minus the strength

wxString ProcessingText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

}  // namespace

// Zero and positive statuses count as success and return at once, so callers can pass on every
// result unchecked.
void ReportProcessingError(wxWindow* parent, int32_t status) {
    if (status >= 0) return;
    wxMessageBox(ProcessingText(status == kPwxOutOfMemory ? "ids_memory" : "ids_actionfailed"),
                 wxTheApp->GetAppDisplayName(), wxOK | wxICON_WARNING, parent);
}

// 21 stays 21, 28 becomes 29 and 0 becomes 1.
int OddWindow(int value) {
    if (value < 1) return 1;
    return value % 2 == 0 ? value + 1 : value;
}

// Doubles until the block is strictly above the window, so a window that is itself a power of two
// moves on to the next one: 4 goes 2, 4, 8 and gives 8, while 1 gives 2.
int Bm3dBlockSize(int templateWindow) {
    int block = kSmallestBlock;
    while (block <= templateWindow)
        block *= 2;
    return block;
}

// Keeps the search window strictly larger than the block. With block 8, a slider value of 16 stays
// 16 and a value of 8 becomes 9; with block 32, the slider's lowest value 4 becomes 33.
int Bm3dSearchWindow(int searchWindow, int blockSize) {
    return searchWindow > blockSize ? searchWindow : blockSize + 1;
}

// Needs at least one slider, since the first is read as the strength, and at most three, since
// each takes its value label's id from kValueIds. The run function and the host's image hook are
// called without a check and must be set; the restore and refresh hooks may be empty.
CProcessingFilterDlg::CProcessingFilterDlg(wxWindow* parent, int id, const wxString& title,
                                           const char* lingoKey, std::vector<ProcessingSlider> sliders,
                                           Run run, ImageDialogHost host, bool denoiser, bool kindChoice,
                                           bool onlyOnChange)
    : wxDialog(parent, id, title),
      specs_(std::move(sliders)),
      run_(std::move(run)),
      host_(std::move(host)),
      denoiser_(denoiser),
      onlyOnChange_(onlyOnChange),
      firstPreview_(this) {
    auto* content = new wxBoxSizer(wxVERTICAL);
    for (size_t i = 0; i < specs_.size(); ++i) {
        const ProcessingSlider& spec = specs_[i];
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, spec.label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        // The dialog, as parent window, owns the controls; sliders_ and values_ only point to
        // them, in the order of specs_, so one index serves all three.
        sliders_.push_back(
            new wxSlider(this, spec.id, spec.start, spec.low, spec.high, wxDefaultPosition, wxSize(220, -1)));
        row->Add(sliders_.back(), 1, wxEXPAND);
        values_.push_back(new wxStaticText(this, kValueIds[i], wxString::Format("%d", spec.start),
                                           wxDefaultPosition, wxSize(40, -1)));
        row->Add(values_.back(), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
        content->Add(row, 0, wxEXPAND | wxALL, 6);
        // Bound to the end of a movement, not to each step of a drag, so the filter does not run
        // for every position passed.
        sliders_.back()->Bind(wxEVT_SCROLL_CHANGED, [this](wxScrollEvent&) { OnSliderChanged(); });
    }
    // The radio buttons have no handler of their own: ApplyFilter reads the choice whenever it
    // runs, so OK also takes up a choice made after the last preview.
    if (kindChoice) {
        auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Filter");
        recursive_ =
            new wxRadioButton(this, kRecursiveId, "Recursive", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        group->Add(recursive_, 0, wxALL, 2);
        group->Add(new wxRadioButton(this, kNormalizedId, "Normalized Convolution"), 0, wxALL, 2);
        recursive_->SetValue(true);
        content->Add(group, 0, wxEXPAND | wxALL, 6);
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    if (denoiser_) {
        defaults_ = new wxButton(this, kDefaultsId, "Defaults");
        // Disabled while the sliders still stand at their start values; the first slider change
        // enables it.
        defaults_->Enable(false);
        buttons->Add(defaults_, 0, wxRIGHT, 8);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaults(); }, kDefaultsId);
    }
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL), 0);
    content->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(content);
    Bind(wxEVT_BUTTON, &CProcessingFilterDlg::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CProcessingFilterDlg::OnCancel, this, wxID_CANCEL);
    lingo_dialog(this, lingoKey);
    CentreOnParent();
    // A denoiser's first run waits for a timer, whose event arrives only once the event loop is
    // running, so the dialog can appear before the slow work starts. The other filters run here,
    // inside the constructor, so the host must be ready by then.
    if (denoiser_) {
        previewPending_ = true;
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            // A slider release, Defaults or OK may have filtered the image before the timer fires;
            // running again here would filter the result a second time.
            if (previewPending_) ApplyFilter();
        });
        firstPreview_.StartOnce(kFirstPreviewMs);
    } else {
        ApplyFilter();
    }
}

std::vector<int> CProcessingFilterDlg::Values() const {
    std::vector<int> values;
    for (const wxSlider* slider : sliders_)
        values.push_back(slider->GetValue());
    return values;
}

void CProcessingFilterDlg::Restore() {
    if (host_.restoreUndoSnapshot) host_.restoreUndoSnapshot();
}

// Expects the source in the view, either untouched or just put back by Restore.
void CProcessingFilterDlg::ApplyFilter() {
    previewPending_ = false;
    const std::vector<int> values = Values();
    // Noted even when no filter runs below, since OnSliderChanged and OnOk compare against it.
    appliedStrength_ = values[0];
    // A denoiser at strength 1 leaves the picture as it is.
    if (denoiser_ && values[0] == 1) {
        // The image may have just been restored from a stronger preview, so the view is repainted
        // although no filter ran. BM3D starts at strength 1, so its first preview ends here.
        if (host_.refresh) host_.refresh();
        return;
    }
    int32_t status = 0;
    {
        // The inner block ends the busy cursor before the repaint and before a message box can
        // open.
        wxBusyCursor wait;
        // The image pointer is fetched here, after any Restore, because restoring can replace the
        // block. Without radio buttons the last argument is true, and only the edge-preserving
        // filter's function reads it.
        status = run_(host_.image(), values, !recursive_ || recursive_->GetValue());
    }
    if (host_.refresh) host_.refresh();
    ReportProcessingError(this, status);
}

void CProcessingFilterDlg::OnSliderChanged() {
    if (defaults_) defaults_->Enable(true);
    for (size_t i = 0; i < sliders_.size(); ++i)
        values_[i]->SetLabel(wxString::Format("%d", sliders_[i]->GetValue()));
    // Only the first slider is compared, so onlyOnChange_ suits dialogs with a single slider. The
    // labels are already up to date by this point.
    if (onlyOnChange_ && sliders_[0]->GetValue() == appliedStrength_) return;
    Restore();
    ApplyFilter();
}

void CProcessingFilterDlg::OnDefaults() {
    if (defaults_) defaults_->Enable(false);
    for (size_t i = 0; i < sliders_.size(); ++i) {
        // Setting a slider from code raises no release event, so the label and the preview are
        // updated by hand.
        sliders_[i]->SetValue(specs_[i].start);
        values_[i]->SetLabel(wxString::Format("%d", specs_[i].start));
    }
    Restore();
    ApplyFilter();
}

// With onlyOnChange_ set and the strength unmoved, the preview on show is already the result and
// is kept. Otherwise the filter runs again from the source.
void CProcessingFilterDlg::OnOk(wxCommandEvent&) {
    if (!onlyOnChange_ || sliders_[0]->GetValue() != appliedStrength_) {
        Restore();
        ApplyFilter();
    }
    EndModal(wxID_OK);
}

void CProcessingFilterDlg::OnCancel(wxCommandEvent&) {
    // Clearing the flag as well as stopping the timer keeps a late timer event from filtering the
    // restored image.
    previewPending_ = false;
    firstPreview_.Stop();
    Restore();
    if (host_.refresh) host_.refresh();
    EndModal(wxID_CANCEL);
}

std::unique_ptr<CProcessingFilterDlg> NewNlmDlg(wxWindow* parent, ImageDialogHost host) {
    return std::make_unique<CProcessingFilterDlg>(
        parent, 495, "Non Local Means", "IDD_NLM",
        std::vector<ProcessingSlider>{{1421, "Strength:", 1, 20, 5},
                                      {1425, "Template Window:", 1, 28, 7},
                                      {1426, "Search Window:", 5, 84, 21}},
        [](uint8_t* image, const std::vector<int>& v, bool) {
            // The one strength slider feeds two parameters. Even window positions are raised here,
            // so the top template position 28 is passed as 29 while the label still shows 28.
            return pwx_nlm(image, float(v[0]), float(v[0]), OddWindow(v[1]), OddWindow(v[2]));
        },
        std::move(host), true);
}

// Shares its texts with the non-local-means dialog.
std::unique_ptr<CProcessingFilterDlg> NewBm3dDlg(wxWindow* parent, ImageDialogHost host) {
    return std::make_unique<CProcessingFilterDlg>(
        parent, 1588, "BM3D", "IDD_NLM",
        std::vector<ProcessingSlider>{{1421, "Strength:", 1, 4, 1},
                                      {1425, "Template Window:", 1, 16, 4},
                                      {1426, "Search Window:", 4, 64, 16}},
        [](uint8_t* image, const std::vector<int>& v, bool) {
            // The block size comes first because the search window depends on it. The start values
            // 4 and 16 give block 8 and search window 16.
            const int block = Bm3dBlockSize(v[1]);
            return pwx_bm3d(image, float(v[0]), block, Bm3dSearchWindow(v[2], block));
        },
        std::move(host), true);
}

std::unique_ptr<CProcessingFilterDlg> NewLlcDlg(wxWindow* parent, ImageDialogHost host) {
    return std::make_unique<CProcessingFilterDlg>(
        parent, 1368, "Local Color Correction", "IDD_LLC",
        std::vector<ProcessingSlider>{{1421, "Strength:", 1, 100, 50}},
        [](uint8_t* image, const std::vector<int>& v, bool) { return pwx_llc(image, kLlcTop + 1 - v[0]); },
        std::move(host), false, false, true);
}

std::unique_ptr<CProcessingFilterDlg> NewBfDlg(wxWindow* parent, ImageDialogHost host) {
    return std::make_unique<CProcessingFilterDlg>(
        parent, 1362, "Bilateral Filter", "IDD_BF",
        std::vector<ProcessingSlider>{{1421, "Value domain:", 1, 10, 5}, {1425, "Space domain:", 1, 100, 20}},
        [](uint8_t* image, const std::vector<int>& v, bool) { return pwx_bilateral(image, v[0], v[1]); },
        std::move(host), false);
}

std::unique_ptr<CProcessingFilterDlg> NewClaheDlg(wxWindow* parent, ImageDialogHost host) {
    return std::make_unique<CProcessingFilterDlg>(
        parent, 1364, "Histogram Equalization", "IDD_CLAHE",
        std::vector<ProcessingSlider>{{1421, "Strength:", 1, 200, 10}},
        [](uint8_t* image, const std::vector<int>& v, bool) { return pwx_clahe(image, v[0]); },
        std::move(host), false);
}

std::unique_ptr<CProcessingFilterDlg> NewUnsharpmaskDlg(wxWindow* parent, ImageDialogHost host) {
    return std::make_unique<CProcessingFilterDlg>(
        parent, 1365, "Unsharp Mask", "IDD_UNSHARPMASK",
        std::vector<ProcessingSlider>{
            {1421, "Radius:", 1, 5, 1}, {1425, "Threshold:", 1, 255, 5}, {1426, "Amount:", 1, 255, 1}},
        [](uint8_t* image, const std::vector<int>& v, bool) {
            return pwx_unsharp_mask(image, v[0], v[1], v[2]);
        },
        std::move(host), false);
}

std::unique_ptr<CProcessingFilterDlg> NewEdgePreservingSmoothDlg(wxWindow* parent, ImageDialogHost host) {
    return std::make_unique<CProcessingFilterDlg>(
        parent, 1367, "Edge Preserving Smooth", "IDD_EDGEPRESERVINGSMOOTH",
        std::vector<ProcessingSlider>{{1421, "Spatial Sigma:", 0, 200, 60},
                                      {1425, "Range Sigma:", 0, 100, 40}},
        [](uint8_t* image, const std::vector<int>& v, bool recursive) {
            return pwx_edgepreservingsmooth(image, recursive ? kRecursiveKind : kNormalizedKind, v[0], v[1]);
        },
        std::move(host), false, true);
}

std::unique_ptr<CProcessingFilterDlg> NewDetailEnhanceDlg(wxWindow* parent, ImageDialogHost host) {
    return std::make_unique<CProcessingFilterDlg>(
        parent, 1366, "Detail Enhance", "IDD_DETAILENHANCE",
        std::vector<ProcessingSlider>{{1421, "Spatial Sigma:", 0, 200, 60},
                                      {1425, "Range Sigma:", 0, 100, 40}},
        [](uint8_t* image, const std::vector<int>& v, bool) { return pwx_detailenhance(image, v[0], v[1]); },
        std::move(host), false);
}
