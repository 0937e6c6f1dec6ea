// WxFileUi.cpp - the layer-format reminder, message boxes, busy cursor, download and file-name dialogs.
#include "files/WxFileUi.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "files/DownloadProgressDlg.h"
#include "files/ImageSaver.h"
#include "files/QuickSaveRenameDlg.h"

namespace {

// Dialog 318: the chosen format cannot carry the measurements.
class LayerFormatReminder : public wxDialog {
  public:
    LayerFormatReminder(wxWindow* parent, uint32_t layerSize)
        : wxDialog(parent, 318, "Image Format with Measurement") {
        auto* box = new wxBoxSizer(wxVERTICAL);
        box->Add(new wxStaticText(this, wxID_ANY,
                                  wxString::Format("The chosen image format cannot store the measurements "
                                                   "(%u bytes). Save the image without them?",
                                                   layerSize)),
                 0, wxALL, 10);
        dontRemind_ = new wxCheckBox(this, wxID_ANY, "Don't remind later.");
        box->Add(dontRemind_, 0, wxLEFT | wxRIGHT, 10);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->Add(new wxButton(this, wxID_OK, "Continue"), 0, wxALL, 5);
        buttons->Add(new wxButton(this, wxID_RETRY, "Reselect"), 0, wxALL, 5);
        buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 5);
        box->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
        SetSizerAndFit(box);
        // Escape then gives the same answer as the Cancel button.
        SetEscapeId(wxID_CANCEL);
        // Button events travel up from the buttons to the dialog, so one handler serves all three.
        // It ends the dialog with the button's id, which ShowModal returns; Reselect depends on
        // this, as wxDialog does not close on wxID_RETRY by itself.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { EndModal(e.GetId()); });
    }
    bool DontRemind() const { return dontRemind_->GetValue(); }

  private:
    // Owned by the dialog as a child window, which deletes it; valid as long as the dialog is.
    wxCheckBox* dontRemind_;
};

}  // namespace

// The text must be UTF-8: FromUTF8 gives an empty string for invalid input. Without an application
// object the title stays empty.
void WxFileUi::ShowWarning(const std::string& text) {
    wxMessageBox(wxString::FromUTF8(text), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                 wxOK | wxICON_WARNING, parent_);
}

bool WxFileUi::AskYesNo(const std::string& text) {
    // Only the Yes button counts as agreement; any other way of closing the box gives false.
    return wxMessageBox(wxString::FromUTF8(text), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                        wxYES_NO | wxICON_WARNING, parent_) == wxYES;
}

int WxFileUi::AskLayerFormatReminder(uint32_t layerSize, bool& dontRemind) {
    LayerFormatReminder dialog(parent_, layerSize);
    int answer = dialog.ShowModal();
    // Read while the dialog object still exists, and handed over whichever button was pressed, so
    // a ticked box is reported even with Cancel.
    dontRemind = dialog.DontRemind();
    if (answer == wxID_RETRY) return kSaveReselect;
    if (answer == wxID_OK) return kReminderContinue;
    // Reached by the Cancel button and by Escape.
    return kSaveCancelled;
}

// wx counts nested busy cursors, so each call with true needs its own call with false before the
// normal cursor returns.
void WxFileUi::SetBusy(bool busy) {
    if (busy)
        wxBeginBusyCursor();
    else
        wxEndBusyCursor();
}

DownloadResult WxFileUi::FetchUrl(const std::string& url) {
    return DownloadWithProgress(parent_, url);
}

bool WxFileUi::AskFileName(std::string& name, bool& dontShowAgain) {
    CQuicksaveRenameDlg dialog(parent_, name);
    // On cancel the method returns before assigning either output, so callers should use them only
    // after true.
    if (dialog.ShowModal() != wxID_OK) return false;
    name = dialog.name;
    dontShowAgain = dialog.dontShowAgain;
    return true;
}
