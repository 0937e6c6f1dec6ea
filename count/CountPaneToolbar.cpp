// CountPaneToolbar.cpp - the command buttons along the count result pane's left edge: automatic
// counting, object split, counting region, row kind, the two exports and the counting settings.
#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/sizer.h>
#include <wx/tglbtn.h>

#include <utility>

#include "commands/CommandNames.h"
#include "count/CountResultPane.h"
#include "count/CountViewHost.h"
#include "platform/lingo/Lingo.h"

namespace {

// The command number doubles as the window id of the button, which is how the event bindings and
// UpdateToolbar find it again. The toggle flag picks the control class, and the state loop in
// UpdateToolbar reaches toggle buttons alone through its cast.
struct CountPaneButton {
    int command;
    const char* art;
    const char* tipKey;
    bool toggle;
};

// Two buttons a row, a group to each row, so that the column fits the pane's usual height.
constexpr CountPaneButton kCountPaneButtons[] = {
    {kCmdCountAuto, wxART_TIP, "ids_auto", false},
    {kCmdCountSettings, wxART_EXECUTABLE_FILE, "ids_settings", false},
    {kCmdCountObjectSplit, wxART_CUT, "ids_objsplit", true},
    {kCmdCountRegion, wxART_FULL_SCREEN, "ids_roi", true},
    {kCmdCountObjectRows, wxART_LIST_VIEW, "ids_object", true},
    {kCmdCountClassRows, wxART_REPORT_VIEW, "ids_cate", true},
    {kCmdCountExportExcel, wxART_HELP_PAGE, "ids_exportexcel", false},
    {kCmdCountExportCsv, wxART_FILE_SAVE, "ids_exportcsv", false},
};

// With eight entries this gives four rows; the table's order fills them left to right, so moving
// an entry moves its button.
constexpr int kButtonsPerRow = 2;

// Does nothing when the pane has no such child or the state is already right. UpdateToolbar runs
// on UI update events, so skipping needless calls spares the buttons repeated redrawing.
void EnableButton(wxWindow* pane, int command, bool enable) {
    if (wxWindow* button = pane->FindWindow(command); button && button->IsEnabled() != enable)
        button->Enable(enable);
}

}  // namespace

// Creates the buttons as children of the pane and binds their handlers on the pane itself, where
// command events from children arrive. The returned sizer has no owner yet; the caller must place
// it in a layout.
wxSizer* CCountResultPane::BuildToolbar() {
    auto* column = new wxFlexGridSizer(kButtonsPerRow);
    for (const CountPaneButton& spec : kCountPaneButtons) {
        const wxBitmap bitmap = wxArtProvider::GetBitmap(spec.art, wxART_BUTTON);
        // The cast gives both branches of the conditional a common pointer type, as the two button
        // classes are otherwise unrelated pointers to the compiler.
        wxControl* button =
            spec.toggle ? static_cast<wxControl*>(new wxBitmapToggleButton(
                              this, spec.command, bitmap, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT))
                        : new wxBitmapButton(this, spec.command, bitmap, wxDefaultPosition, wxDefaultSize,
                                             wxBU_EXACTFIT);
        button->SetToolTip(wxString::FromUTF8(lingo_string_utf8(spec.tipKey)));
        // Buttons start disabled, and UpdateToolbar enables those whose conditions hold.
        button->Enable(false);
        column->Add(button, 0, wxALL, 1);
    }
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (!view_) return;
            // The click is passed on as a menu event to the view's window, so the button takes the
            // same route as the menu command.
            wxCommandEvent run(wxEVT_MENU, kCmdCountAuto);
            view_->CountWindow()->GetEventHandler()->ProcessEvent(run);
        },
        kCmdCountAuto);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // Tested again at the click, because the rows may have changed since the button was
            // last enabled.
            if (HasExportRows()) view_->ExportCountCsv(ExportTable());
        },
        kCmdCountExportCsv);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (HasExportRows()) view_->ExportCountExcel(ExportTable());
        },
        kCmdCountExportExcel);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCountSettings(); }, kCmdCountSettings);
    Bind(
        wxEVT_TOGGLEBUTTON,
        [this](wxCommandEvent&) {
            if (view_) view_->ToggleCountRegion();
            // The click has already flipped the button by itself. This sets it back to the view's
            // real state, for instance when no view is attached.
            UpdateToolbar();
        },
        kCmdCountRegion);
    Bind(
        wxEVT_TOGGLEBUTTON,
        [this](wxCommandEvent&) {
            if (view_ && view_->CanSplitObjects()) view_->ToggleObjectSplit();
            UpdateToolbar();
        },
        kCmdCountObjectSplit);
    Bind(
        wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { ShowRows(true); }, kCmdCountObjectRows);
    Bind(
        wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { ShowRows(false); }, kCmdCountClassRows);
    // Bound without an id, so update events of the pane and those passed up from its children all
    // refresh the toolbar.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent&) { UpdateToolbar(); });
    return column;
}

// Makes the two row buttons act as a radio pair. Clicking the one already pressed pops it up and
// changes no rows; the closing UpdateToolbar then presses it again.
void CCountResultPane::ShowRows(bool objects) {
    if (objects != showObjects_) {
        showObjects_ = objects;
        if (rowKindStore_) rowKindStore_(objects);
        SortDisplayRows();
        FillList();
    }
    UpdateToolbar();
}

void CCountResultPane::UpdateToolbar() {
    // Automatic counting follows the view's own rule for its command.
    bool autoEnabled = false;
    if (view_) {
        wxUpdateUIEvent state(kCmdCountAuto);
        view_->CountWindow()->GetEventHandler()->ProcessEvent(state);
        // GetSetEnabled stays false when no handler answered the event, so an unanswered query
        // leaves the button disabled instead of taking the event's default for a yes.
        autoEnabled = state.GetSetEnabled() && state.GetEnabled();
    }
    EnableButton(this, kCmdCountAuto, autoEnabled);
    EnableButton(this, kCmdCountSettings, true);
    EnableButton(this, kCmdCountRegion, view_ != nullptr);
    EnableButton(this, kCmdCountObjectSplit, view_ && view_->CanSplitObjects());
    // The area-fraction scene has rows of its own kind.
    const bool rowKinds = CurrentRowKind() != RowKind::AreaFraction;
    EnableButton(this, kCmdCountObjectRows, rowKinds);
    EnableButton(this, kCmdCountClassRows, rowKinds);
    for (const auto& [command, pressed] :
         {std::pair{kCmdCountObjectRows, showObjects_}, std::pair{kCmdCountClassRows, !showObjects_},
          std::pair{kCmdCountRegion, view_ && view_->CountRegionOn()},
          std::pair{kCmdCountObjectSplit, view_ && view_->ObjectSplitOn()}}) {
        // Setting the value from code sends no toggle event, so this can't call the handlers again
        // and loop.
        if (auto* toggle = dynamic_cast<wxBitmapToggleButton*>(FindWindow(command));
            toggle && toggle->GetValue() != pressed)
            toggle->SetValue(pressed);
    }
    const bool rows = HasExportRows();
    EnableButton(this, kCmdCountExportExcel, rows);
    EnableButton(this, kCmdCountExportCsv, rows);
}
