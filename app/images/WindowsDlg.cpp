// WindowsDlg.cpp - the Windows dialog: the child frames listed to activate, save or close.
#include "app/images/WindowsDlg.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/MainFrame.h"
#include "app/images/ScopeFrame.h"
#include "platform/lingo/Lingo.h"
#include "view/ScopeView.h"

namespace {

// Width and height are in DIPs and go through FromDIP: at 150% scaling the list asks for 540 × 330
// pixels.
constexpr int kListWidth = 360;
constexpr int kListHeight = 220;

wxString WindowsText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

}  // namespace

// The callback is kept, not just its first result, because Fill asks it again after windows have
// been closed.
CWindowsDlg::CWindowsDlg(wxWindow* parent, std::function<std::vector<wxMDIChildFrame*>()> frames)
    : wxDialog(parent, wxID_ANY, WindowsText("ids_wmdtitle")), frames_(std::move(frames)) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, WindowsText("ids_wmdselwin")), 0, wxBOTTOM, 4);
    list_ = new wxListBox(this, kListId, wxDefaultPosition, FromDIP(wxSize(kListWidth, kListHeight)), 0,
                          nullptr, wxLB_EXTENDED);
    left->Add(list_, 1, wxEXPAND);
    row->Add(left, 1, wxEXPAND | wxALL, 8);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, wxString> kButtons[] = {
        {kActivateButton, WindowsText("ids_wmdactivate")},
        {wxID_OK, WindowsText("ids_ok")},
        {kSaveButton, WindowsText("ids_wmdsave")},
        {kCloseButton, WindowsText("ids_wmdclose")},
    };
    // The buttons stand in the column in the order of the array.
    for (const auto& [id, text] : kButtons)
        buttons->Add(new wxButton(this, id, text), 0, wxEXPAND | wxBOTTOM, 4);
    row->Add(buttons, 0, wxALL, 8);
    SetSizerAndFit(row);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnActivate(); }, kActivateButton);
    Bind(
        wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnActivate(); }, kListId);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // With no window or several chosen, OnActivate returns without ending the dialog, so
            // OK has to end it itself.
            OnActivate();
            if (IsModal()) EndModal(wxID_OK);
        },
        wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSave(); }, kSaveButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCloseWindows(); }, kCloseButton);
    // Activate takes one window, Save and Close one or several.
    for (int id : {kActivateButton, kSaveButton, kCloseButton})
        Bind(
            wxEVT_UPDATE_UI,
            [this, id](wxUpdateUIEvent& e) {
                wxArrayInt chosen;
                const int count = list_->GetSelections(chosen);
                e.Enable(id == kActivateButton ? count == 1 : count > 0);
            },
            id);
    Fill();
    CentreOnParent();
}

// Rebuilds the list box and listed_ in step: row n shows the title of listed_[n]. Chosen relies on
// this, so the list box must not be sorted.
void CWindowsDlg::Fill() {
    listed_.clear();
    list_->Clear();
    // With a parent that is not an MDI frame the list still fills, but no row is selected.
    wxMDIParentFrame* main = dynamic_cast<wxMDIParentFrame*>(GetParent());
    wxMDIChildFrame* active = main ? main->GetActiveChild() : nullptr;
    for (wxMDIChildFrame* frame : frames_()) {
        listed_.push_back(frame);
        list_->Append(frame->GetTitle());
        // The row just appended is the last one: after the third window the count is 3 and row 2
        // is selected.
        if (frame == active) list_->SetSelection(list_->GetCount() - 1);
    }
}

// Turns the selected rows into frames through listed_. The result is a copy, so callers can go on
// through it while windows close.
std::vector<wxMDIChildFrame*> CWindowsDlg::Chosen() const {
    wxArrayInt chosen;
    list_->GetSelections(chosen);
    std::vector<wxMDIChildFrame*> frames;
    for (int index : chosen)
        if (size_t(index) < listed_.size()) frames.push_back(listed_[size_t(index)]);
    return frames;
}

void CWindowsDlg::OnActivate() {
    const std::vector<wxMDIChildFrame*> frames = Chosen();
    // A double click comes here too, without the button's enabled state to vouch for a single
    // choice.
    if (frames.size() != 1) return;
    ActivateChildFrame(frames.front());
    EndModal(wxID_OK);
}

void CWindowsDlg::OnSave() {
    // Child frames of another class, or without a view, are passed over.
    for (wxMDIChildFrame* frame : Chosen())
        if (auto* scope = dynamic_cast<CScopeFrame*>(frame); scope && scope->View())
            scope->View()->FileSave();
}

void CWindowsDlg::OnCloseWindows() {
    // Each frame asks its own save question; one that stays open stays listed.
    for (wxMDIChildFrame* frame : Chosen())
        frame->Close();
    // Refilling also replaces the stored pointers, which may belong to windows just closed.
    Fill();
}
