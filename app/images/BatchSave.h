// BatchSave.h - the one save question for several modified images, and Batch Save.
#pragma once
// The one question asked when several modified images close, and Batch Save of every unsaved image.

#include <wx/dialog.h>

#include <vector>

class CScopeView;

// The answer of the last save question, read by the code that closes the image frames.
enum PromptSaveAnswer {
    kPromptNone = 0,
    kPromptYes = 1,
    kPromptNo = 2,
    kPromptCancel = 3,
    kPromptYesToAll = 4,
    kPromptNoToAll = 5,
    kPromptBatchSave = 6,
};
PromptSaveAnswer& PromptSaveAnswerValue();

// The buttons of the question; each closes it with its own id.
enum PromptSaveButton {
    kPromptButtonYes = 1304,
    kPromptButtonNo = 1305,
    kPromptButtonCancel = 1307,
    kPromptButtonYesToAll = 1309,
    kPromptButtonNoToAll = 1311,
    kPromptButtonBatchSave = 1312,
};

class CPromptSaveDlg : public wxDialog {
  public:
    explicit CPromptSaveDlg(wxWindow* parent);
};

// A still view with an image whose image, or (microscope mode) whose layers, changed since saving.
bool ViewNeedsSaving(const CScopeView* view);

// With more than one modified view the question runs and its answer is stored; false when the
// user cancelled or a Batch Save left something unsaved. With at most one the answer is "none"
// and the caller asks per view.
bool PromptSaveModified(const std::vector<CScopeView*>& views, wxWindow* parent);

// Saves every view that needs it: file-backed images under their own name and type, images
// without a file through the save dialog one by one. True when afterwards none needs saving.
bool BatchSaveViews(const std::vector<CScopeView*>& views);
