// UndoPane.cpp - the undo/redo docking pane over the process-wide undo histories.
#include "app/chrome/UndoPane.h"

#include <wx/sizer.h>
#include <wx/wrapsizer.h>

#include <algorithm>

#include "commands/CommandNames.h"
#include "platform/lingo/Lingo.h"
#include "view/DibDragSource.h"
#include "view/UndoHistory.h"

namespace {

// Shows the steps of the shown undo history as rows and turns clicks on them into calls on the
// process-wide UndoHistories. Buttons, activated rows and check boxes go to that object, and the
// listener registered there runs Refill, which rebuilds the list from the entries. A row number is
// therefore also an index into the entries. The check marks are both display and input, so
// filling_ tells the two apart.
wxString UndoPaneText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

}  // namespace

CUrImplPane::CUrImplPane(wxWindow* parent) : wxPanel(parent, kPaneId) {
    // The buttons flow onto a second row in a narrow pane instead of cutting their captions.
    auto* buttons = new wxWrapSizer(wxHORIZONTAL);
    const struct {
        int command;
        const char* key;
    } kButtons[] = {{kCmdUndo, "ids_backward"},
                    {kCmdRedo, "ids_forward"},
                    {kCmdUndoOpenCopy, "ids_urtoolbarcopy"},
                    {kCmdUndoDelete, "ids_remove"}};
    for (const auto& b : kButtons)
        buttons->Add(new wxButton(this, b.command, UndoPaneText(b.key), wxDefaultPosition, wxDefaultSize,
                                  wxBU_EXACTFIT));
    list_ =
        new wxListCtrl(this, 1, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    list_->EnableCheckBoxes();
    list_->AppendColumn(UndoPaneText("ids_current"), wxLIST_FORMAT_CENTRE);
    list_->AppendColumn(UndoPaneText("ids_index"), wxLIST_FORMAT_CENTRE);
    list_->AppendColumn(UndoPaneText("ids_urimploperation"), wxLIST_FORMAT_LEFT, FromDIP(128));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(buttons, 0, wxEXPAND);
    sizer->Add(list_, 1, wxEXPAND);
    SetSizer(sizer);

    // The handlers below keep this reference, which names the process-wide object and not a local,
    // so it stays valid after the constructor returns.
    UndoHistories& histories = UndoHistories::Instance();
    Bind(
        wxEVT_BUTTON, [&histories](wxCommandEvent&) { histories.Undo(); }, kCmdUndo);
    Bind(
        wxEVT_BUTTON, [&histories](wxCommandEvent&) { histories.Redo(); }, kCmdRedo);
    Bind(
        wxEVT_BUTTON, [&histories](wxCommandEvent&) { histories.OpenCopy(); }, kCmdUndoOpenCopy);
    Bind(
        wxEVT_BUTTON, [this, &histories](wxCommandEvent&) { histories.DeleteRows(SelectedRows()); },
        kCmdUndoDelete);
    Bind(
        wxEVT_UPDATE_UI, [&histories](wxUpdateUIEvent& e) { e.Enable(histories.CanUndo()); }, kCmdUndo);
    Bind(
        wxEVT_UPDATE_UI, [&histories](wxUpdateUIEvent& e) { e.Enable(histories.CanRedo()); }, kCmdRedo);
    Bind(
        wxEVT_UPDATE_UI, [&histories](wxUpdateUIEvent& e) { e.Enable(histories.CanOpenCopy()); },
        kCmdUndoOpenCopy);
    // Whether deleting is possible depends on the selection, so it is worked out anew from the
    // list at each UI update.
    Bind(
        wxEVT_UPDATE_UI,
        [this, &histories](wxUpdateUIEvent& e) { e.Enable(histories.CanDeleteRows(SelectedRows())); },
        kCmdUndoDelete);
    list_->Bind(wxEVT_LIST_ITEM_CHECKED, &CUrImplPane::OnCheck, this);
    list_->Bind(wxEVT_LIST_ITEM_UNCHECKED, &CUrImplPane::OnCheck, this);
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED,
                [&histories](wxListEvent& e) { histories.GoToStep(int(e.GetIndex())); });
    // A step dragged out is a copy of its image; the first step before any change is the current image.
    list_->Bind(wxEVT_LIST_BEGIN_DRAG, [this, &histories](wxListEvent& e) {
        if (const uint8_t* image = histories.DragImage(int(e.GetIndex()))) DragDibOut(list_, image);
    });
    // The listener holds this pane's pointer, so the destructor has to take it out again. The
    // direct Refill after it shows a history that already exists.
    histories.SetListener([this] { Refill(); });
    Refill();
}

CUrImplPane::~CUrImplPane() {
    // Without this the histories would keep a callback into a destroyed pane.
    UndoHistories::Instance().SetListener(nullptr);
}

void CUrImplPane::OnCheck(wxListEvent& event) {
    // CheckItem in Refill raises the same events as a click. Without this test, filling the list
    // would move the history and start another Refill inside the first.
    if (filling_) return;
    UndoHistories& histories = UndoHistories::Instance();
    histories.GoToStep(int(event.GetIndex()));
    // The check marks always show the current step, also when the click did not move it.
    Refill();
}

// Each search starts after the row found last, so the rows come in ascending order. No selection
// gives an empty vector.
std::vector<int> CUrImplPane::SelectedRows() const {
    std::vector<int> rows;
    for (long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = list_->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(int(row));
    return rows;
}

void CUrImplPane::Refill() {
    filling_ = true;
    list_->DeleteAllItems();
    if (UndoHistory* history = UndoHistories::Instance().Shown()) {
        // One entry of another kind than kUndoImage puts the whole list into single selection. An
        // empty history leaves multiple selection on.
        const bool single = std::any_of(history->entries.begin(), history->entries.end(),
                                        [](const UndoEntry& e) { return e.kind != kUndoImage; });
        list_->SetSingleStyle(wxLC_SINGLE_SEL, single);
        for (size_t i = 0; i < history->entries.size(); ++i) {
            const long row = list_->InsertItem(long(i), wxString());
            // The shown number counts from 1, so entry 0 reads "1", while the handlers use the row
            // index from 0.
            list_->SetItem(row, 1, wxString::Format("%d", int(i + 1)));
            list_->SetItem(row, 2, wxString::FromUTF8(history->entries[i].title));
            list_->CheckItem(row, int(i) == history->current);
        }
    }
    filling_ = false;
}
