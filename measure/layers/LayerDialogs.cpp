// LayerDialogs.cpp - the Layer menu's current, remove and show/hide dialogs.
#include "measure/layers/LayerDialogs.h"

#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/sizer.h>

#include "measure/layers/LayerSet.h"
#include "measure/layers/MeasureEvents.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

wxString LayerDialogText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

wxString LayerDisplayText(const CLayer& layer) {
    return wxString::FromUTF8(Utf16ToUtf8(layer.DisplayName()));
}

// Call this last in a constructor: SetSizerAndFit sizes the dialog from the body's minimum size,
// which must be set by then. The body takes the extra space when the dialog grows.
void FinishLayerDialog(wxDialog& dialog, wxWindow* body) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(body, 1, wxEXPAND | wxALL, 10);
    sizer->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM,
               10);
    dialog.SetSizerAndFit(sizer);
}

}  // namespace

CLayerChoiceDlg::CLayerChoiceDlg(wxWindow* parent, LayerSet& set, Mode mode)
    : wxDialog(parent, wxID_ANY,
               LayerDialogText(mode == kCurrent ? "IDD_LAYER_CURRENT" : "IDD_LAYER_DELETE")),
      mode_(mode) {
    choice = new wxChoice(this, 1143);
    if (mode == kCurrent) choice->Append(wxString::FromUTF8(Utf16ToUtf8(GetBackgroundLayerName())));
    for (const auto& layer : set.Layers())
        if (layer) choice->Append(LayerDisplayText(*layer));
    // The background holds position 0, so layer positions are shifted by one: current layer 2
    // selects position 3, and index -1 for the background selects 0.
    if (mode == kCurrent)
        choice->SetSelection(set.CurrentIndex() + 1);
    else if (choice->GetCount() > 0)
        choice->SetSelection(0);
    choice->SetMinSize(wxSize(FromDIP(220), -1));
    FinishLayerDialog(*this, choice);
}

// Undoes the shift made when the list was filled. Position 3 is layer 2 in the current mode, where
// position 0 gives -1, but layer 3 in the remove mode.
int CLayerChoiceDlg::ChosenIndex() const {
    const int position = choice->GetSelection();
    if (position == wxNOT_FOUND) return -1;
    return mode_ == kCurrent ? position - 1 : position;
}

// The flags are a working copy of the visibilities, one per layer in set order. Ticks change just
// this copy, so closing with Cancel leaves the layers as they were.
CLayerManageDlg::CLayerManageDlg(wxWindow* parent, LayerSet& set)
    : wxDialog(parent, wxID_ANY, LayerDialogText("IDD_LAYER_MANAGE")), set_(set) {
    list = new wxCheckListBox(this, 1136);
    for (size_t i = 0; i < set.Layers().size(); ++i) {
        const CLayer& layer = *set.Layers()[i];
        flags.push_back(layer.IsVisible() ? 1 : 0);
        list->Append(wxString::Format("%zu  ", i + 1) + LayerDisplayText(layer));
        list->Check(unsigned(i), flags.back() != 0);
    }
    list->SetMinSize(FromDIP(wxSize(260, 160)));
    list->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) {
        const int row = event.GetInt();
        // The box already changed: put it back, then toggle as the model allows.
        if (row >= 0 && row < int(flags.size())) list->Check(unsigned(row), flags[size_t(row)] != 0);
        // For the current layer Toggle returns at once, so the tick restored above stays. Check
        // sends no event of its own, so neither call comes back into this handler.
        Toggle(row);
    });
    FinishLayerDialog(*this, list);
}

void CLayerManageDlg::Toggle(int row) {
    if (row < 0 || row >= int(flags.size()) || row == set_.CurrentIndex()) return;
    flags[size_t(row)] = flags[size_t(row)] ? 0 : 1;
    list->Check(unsigned(row), flags[size_t(row)] != 0);
}

// Each layer but the current one is written and announced, even if its tick did not change. The
// index is copied to a local int because the event takes its address.
void CLayerManageDlg::Apply() {
    for (size_t i = 0; i < flags.size() && i < set_.Layers().size(); ++i) {
        if (int(i) == set_.CurrentIndex()) continue;
        CLayer& layer = *set_.Layers()[i];
        layer.visible = uint32_t(flags[i]);
        set_.InvalidateView();
        set_.RunChangeCallback();
        int index = int(i);
        NotifyMeasureEvent(&set_, kEventLayerVisibility, &index);
    }
}

// The three Run functions follow one pattern: take the shown set, run the dialog modally on the
// stack, and read its result only after OK. An index of -1 from the dialog makes the background
// current here.
void RunCurrentLayerDialog(wxWindow* parent) {
    LayerSet* set = ShownLayerSet();
    if (!set) return;
    CLayerChoiceDlg dialog(parent, *set, CLayerChoiceDlg::kCurrent);
    if (dialog.ShowModal() == wxID_OK) set->SetCurrentLayer(dialog.ChosenIndex());
}

void RunRemoveLayerDialog(wxWindow* parent) {
    LayerSet* set = ShownLayerSet();
    if (!set) return;
    CLayerChoiceDlg dialog(parent, *set, CLayerChoiceDlg::kRemove);
    if (dialog.ShowModal() == wxID_OK) set->RemoveLayer(dialog.ChosenIndex(), true);
}

void RunShowHideLayersDialog(wxWindow* parent) {
    LayerSet* set = ShownLayerSet();
    if (!set) return;
    CLayerManageDlg dialog(parent, *set);
    if (dialog.ShowModal() == wxID_OK) dialog.Apply();
}
