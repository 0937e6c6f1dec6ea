// OpenUrlDlg.cpp - the Open URL dialog and the main frame's command that plays the stream it names.
#include "app/images/OpenUrlDlg.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/MainFrame.h"
#include "app/live/LiveFrames.h"
#include "commands/CommandNames.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "platform/videofile/VideoFileReader.h"
#include "view/CommandIds.h"

namespace {}  // namespace

// Asks for a stream address and passes it on to be played. The dialog's OK handler trims and
// checks the text and leaves it in `url`; the menu handler bound by BindOpenUrl reads it after the
// modal loop ends and posts it to the main frame as a source record, so opening happens later,
// outside the menu handler.
COpenurlDlg::COpenurlDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Open URL") {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, "URL:"), 0, wxLEFT | wxTOP | wxRIGHT, 8);
    column->Add(new wxTextCtrl(this, kUrlEditId, wxString(), wxDefaultPosition, wxSize(420, -1)), 0,
                wxEXPAND | wxALL, 8);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(column);
    Bind(wxEVT_BUTTON, &COpenurlDlg::OnOK, this, wxID_OK);
    FindWindow(kUrlEditId)->SetFocus();
}

// Replaces the default OK handling: as the event is not skipped, the dialog closes only through
// EndModal below.
void COpenurlDlg::OnOK(wxCommandEvent&) {
    auto* edit = static_cast<wxTextCtrl*>(FindWindow(kUrlEditId));
    wxString text = edit->GetValue();
    text.Trim(true).Trim(false);
    url = text.utf8_string();
    // Empty text is let through and closes the dialog with OK; BindOpenUrl then treats it as
    // nothing to open. A refused address stays in `url`, so callers must look at the modal result
    // first.
    if (!url.empty() && !IsAllowedStreamUrl(url)) {
        wxMessageBox(wxString::FromUTF8(lingo_string_utf8("ids_inputv")), GetTitle(), wxOK | wxICON_WARNING,
                     this);
        edit->SetFocus();
        edit->SelectAll();
        return;
    }
    EndModal(wxID_OK);
}

void LiveFrames::BindOpenUrl() {
    main_.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            COpenurlDlg dialog(&main_);
            if (dialog.ShowModal() != wxID_OK || dialog.url.empty()) return;
            LiveSourceDescriptor source;
            source.id = Utf8ToUtf16(dialog.url);
            source.kind = 6;
            PostLiveRecord(&main_, kMsgOpenVideoRequest, std::move(source));
        },
        WxCommandId(kCmdOpenUrl));
    wxAcceleratorEntry openUrl(wxACCEL_CTRL | wxACCEL_ALT | wxACCEL_SHIFT, 'U', WxCommandId(kCmdOpenUrl));
    // The shortcut is registered only when the parent frame is a CMainFrame; the menu command
    // works either way.
    if (auto* frame = dynamic_cast<CMainFrame*>(&main_)) frame->AddAccelerators({openUrl});
}
