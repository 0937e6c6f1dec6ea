// ProcessingDialogs.h - the dialogs that set a processing-component filter and preview it on the
// view's own image: denoising, bilateral filter, local equalisation, unsharp mask, local colour
// correction, edge-preserving smoothing and detail enhancement.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "imaging/ops/ImageDialogHost.h"

class wxButton;
class wxRadioButton;
class wxSlider;
class wxStaticText;

// Reports a failed processing call: "ids_memory" when memory ran out, else "ids_actionfailed".
void ReportProcessingError(wxWindow* parent, int32_t status);
// Non-local means windows are odd: below 1 becomes 1, even values are raised by one.
int OddWindow(int value);
// Block-matching block size: 2 below 2, else the smallest power of two above the window.
int Bm3dBlockSize(int templateWindow);
// Block-matching search window: the slider's value when above the block size, else one more.
int Bm3dSearchWindow(int searchWindow, int blockSize);

struct ProcessingSlider {
    int id;
    const char* label;
    int low, high, start;
};

// One filter dialog: each slider released restores the source image from the view's undo step and
// runs the filter with all slider positions; OK runs it once more with the final values, Cancel
// puts the source back.
class CProcessingFilterDlg : public wxDialog {
  public:
    static constexpr int kSliderIds[] = {1421, 1425, 1426};
    static constexpr int kValueIds[] = {1141, 1182, 1145};
    static constexpr int kDefaultsId = 1092;

    using Run = std::function<int32_t(uint8_t* image, const std::vector<int>& values, bool recursive)>;
    CProcessingFilterDlg(wxWindow* parent, int id, const wxString& title, const char* lingoKey,
                         std::vector<ProcessingSlider> sliders, Run run, ImageDialogHost host, bool denoiser,
                         bool kindChoice = false, bool onlyOnChange = false);
    // The sliders' positions now.
    std::vector<int> Values() const;
    wxSlider* Slider(size_t index) const { return sliders_[index]; }
    // The slider was released: restore and preview (what the toolkit's release does).
    void OnSliderChanged();
    void OnDefaults();

  private:
    void ApplyFilter();
    void OnOk(wxCommandEvent&);
    void OnCancel(wxCommandEvent&);
    void Restore();

    std::vector<ProcessingSlider> specs_;
    std::vector<wxSlider*> sliders_;
    std::vector<wxStaticText*> values_;
    Run run_;
    ImageDialogHost host_;
    bool denoiser_;
    bool previewPending_ = false;
    bool onlyOnChange_;  // previews only when the first slider left the strength applied last
    int appliedStrength_ = 0;
    wxButton* defaults_ = nullptr;
    wxRadioButton* recursive_ = nullptr;
    wxTimer firstPreview_;
};

// The dialogs of the processing component's filters, with the view's hooks.
std::unique_ptr<CProcessingFilterDlg> NewNlmDlg(wxWindow* parent, ImageDialogHost host);
std::unique_ptr<CProcessingFilterDlg> NewBm3dDlg(wxWindow* parent, ImageDialogHost host);
std::unique_ptr<CProcessingFilterDlg> NewLlcDlg(wxWindow* parent, ImageDialogHost host);
std::unique_ptr<CProcessingFilterDlg> NewBfDlg(wxWindow* parent, ImageDialogHost host);
std::unique_ptr<CProcessingFilterDlg> NewClaheDlg(wxWindow* parent, ImageDialogHost host);
std::unique_ptr<CProcessingFilterDlg> NewUnsharpmaskDlg(wxWindow* parent, ImageDialogHost host);
std::unique_ptr<CProcessingFilterDlg> NewEdgePreservingSmoothDlg(wxWindow* parent, ImageDialogHost host);
std::unique_ptr<CProcessingFilterDlg> NewDetailEnhanceDlg(wxWindow* parent, ImageDialogHost host);
