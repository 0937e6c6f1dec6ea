// The RAW save options: their model and the "RAW" dialog that edits them.
#include "files/RawOptions.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <utility>

#include "files/FileTexts.h"
#include "files/SettingsStore.h"

namespace {

constexpr int kRawByteOrderList = 1143;
constexpr int kRawPaddingList = 1046;
constexpr int kRawSaveDefaults = 1087;
constexpr int kRawDefaultsButton = 1019;
constexpr int kRawHeaderList = 1136;
constexpr int kRawUpButton = 1092;
constexpr int kRawDownButton = 1101;
constexpr int kRawResetButton = 1131;

// Indexed by RawHeaderFieldKind, so the order must follow that enum.
const char* const kRawFieldLabelKeys[] = {"ids_width",    "ids_height", "ids_bayer",
                                          "ids_bitdepth", "ids_expti",  "ids_gain"};

}  // namespace

// Edits a copy of `current`, while `settings` is held by reference and must outlive the model.
// Both options are clamped because the dialog uses them as list positions: a stored 7 becomes 1, a
// -1 becomes 0.
RawOptionsModel::RawOptionsModel(SettingsStore& settings, bool defaultsMode, int bitDepth,
                                 const RawHeaderOptions& current)
    : settings_(settings), defaultsMode_(defaultsMode), bitDepth_(bitDepth), options_(current) {
    options_.byteOrder = std::clamp(options_.byteOrder, 0, 1);
    options_.stretch = std::clamp(options_.stretch, 0, 1);
}

// `row` must be 0 to 6, as the layout is indexed without a check. A kind beyond the last known one
// is labelled as width, which keeps the lookup inside the key table.
std::string RawOptionsModel::RowLabel(int row) const {
    if (row == kTotalRow) return FileText("ids_total");
    const uint8_t kind = options_.layout[size_t(row)].kind;
    return FileText(kRawFieldLabelKeys[kind <= kRawExpoGain ? kind : int{kRawWidth}]);
}

// Counts of 4, 4, 0, 2, 4 and 0 give "14" in the total row. A sum of zero is shown as "0", whereas
// a field with zero bytes shows the "ids_dis" text.
std::string RawOptionsModel::RowBytes(int row) const {
    if (row == kTotalRow) {
        int total = 0;
        for (const RawHeaderEntry& entry : options_.layout)
            total += entry.bytes;
        return std::to_string(total);
    }
    const int bytes = options_.layout[size_t(row)].bytes;
    return bytes == 0 ? FileText("ids_dis") : std::to_string(bytes);
}

// Swaps whole entries, so a field takes its byte count along and the total stays the same. Row 0
// and the total row are refused by CanMoveUp.
void RawOptionsModel::MoveUp(int row) {
    if (CanMoveUp(row)) std::swap(options_.layout[size_t(row - 1)], options_.layout[size_t(row)]);
}

void RawOptionsModel::MoveDown(int row) {
    if (CanMoveDown(row)) std::swap(options_.layout[size_t(row)], options_.layout[size_t(row + 1)]);
}

// Follows what WriteRawHeader can write: the Bayer pattern and the exposure time go out only as 4
// bytes, so they fall to the default case. The total row and a row of -1 take nothing, not even 0.
bool RawOptionsModel::AllowsBytes(int row, int bytes) const {
    if (row < 0 || row >= kTotalRow) return false;
    if (bytes == 0) return true;
    switch (options_.layout[size_t(row)].kind) {
        case kRawWidth:
        case kRawHeight:
        case kRawExpoGain:
            return bytes == 2 || bytes == 4;
        case kRawBitDepth:
            return bytes == 1 || bytes == 2 || bytes == 4;
        default:
            return bytes == 4;
    }
}

// A refused row or count is ignored without notice. What passes is at most 4, so the cast to a
// byte loses nothing.
void RawOptionsModel::SetBytes(int row, int bytes) {
    if (AllowsBytes(row, bytes)) options_.layout[size_t(row)].bytes = uint8_t(bytes);
}

void RawOptionsModel::ResetLayout() {
    options_.layout = RawHeaderOptions::DefaultRawLayout();
}

// A list without a selection passes -1, which the clamp turns into 0. `padding` is ignored when
// the bit depth is outside 9 to 15: with 8 or 16 bits the earlier stretch value is kept.
void RawOptionsModel::Accept(int byteOrder, int padding, bool saveAsDefaults) {
    options_.byteOrder = std::clamp(byteOrder, 0, 1);
    if (PaddingEnabled()) options_.stretch = std::clamp(padding, 0, 1);
    stored_ = defaultsMode_ || saveAsDefaults;
    // Without storing, the choices live only in options_, and the caller fetches them through
    // Options().
    if (!stored_) return;
    settings_.WriteInt("Settings", "RawByteOrder", options_.byteOrder);
    // The stored stretch is left alone for a depth it doesn't apply to, so accepting the dialog on
    // 8-bit data can't change the default for 12-bit data.
    if (PaddingEnabled()) settings_.WriteInt("Settings", "RawStretch", options_.stretch);
    // The layout is stored with its digest in front, the form LoadRawPresets checks when it is
    // read back.
    settings_.WriteBinary("Settings", "traw", BuildRawPresetsBlob(options_.layout));
}

// Row moves and byte counts go into the model at once, while byte order and padding stay in their
// controls until Accept. After Cancel the model can therefore hold a changed layout, and a caller
// that gets false should not take over its options.
bool RunRawOptionsDialog(wxWindow* parent, RawOptionsModel& model) {
    wxDialog dialog(parent, wxID_ANY, "RAW");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 6, 6);
    grid->Add(new wxStaticText(&dialog, wxID_ANY, "Byte Order:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* order = new wxChoice(&dialog, kRawByteOrderList);
    order->Append(wxString::FromUTF8(FileText("ids_littleend")));
    order->Append(wxString::FromUTF8(FileText("ids_bigend")));
    order->SetSelection(model.Options().byteOrder);
    grid->Add(order, 1, wxEXPAND);
    grid->Add(new wxStaticText(&dialog, wxID_ANY, "Zero Padding:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* padding = new wxChoice(&dialog, kRawPaddingList);
    padding->Append(wxString::FromUTF8(FileText("ids_hord")));
    padding->Append(wxString::FromUTF8(FileText("ids_lord")));
    padding->SetSelection(model.Options().stretch);
    padding->Enable(model.PaddingEnabled());
    grid->Add(padding, 1, wxEXPAND);
    sizer->Add(grid, 0, wxALL | wxEXPAND, 10);

    auto* rows = new wxBoxSizer(wxHORIZONTAL);
    auto* list = new wxListCtrl(&dialog, kRawHeaderList, wxDefaultPosition, dialog.FromDIP(wxSize(260, 170)),
                                wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    // Leaves room for a vertical scroll bar and a small margin before halving: a client width of
    // 260 with a margin of 4 and a bar of 16 gives two columns of 120.
    const int column = (list->GetClientSize().x - dialog.FromDIP(4) -
                        wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, &dialog)) /
                       2;
    list->AppendColumn(wxString::FromUTF8(FileText("ids_type")), wxLIST_FORMAT_LEFT, column);
    list->AppendColumn(wxString::FromUTF8(FileText("ids_bnum")), wxLIST_FORMAT_LEFT, column);
    rows->Add(list, 1, wxEXPAND);
    auto* moves = new wxBoxSizer(wxVERTICAL);
    auto* up = new wxButton(&dialog, kRawUpButton, "Up");
    auto* down = new wxButton(&dialog, kRawDownButton, "Down");
    auto* reset = new wxButton(&dialog, kRawResetButton, "Reset");
    moves->Add(up, 0, wxBOTTOM, 6);
    moves->Add(down, 0, wxBOTTOM, 6);
    moves->Add(reset);
    rows->Add(moves, 0, wxLEFT, 6);
    sizer->Add(rows, 1, wxLEFT | wxRIGHT | wxEXPAND, 10);

    // The lambdas capture local variables by reference. That holds because they run from this
    // function or during ShowModal, before those locals go out of scope.
    const auto showRow = [&](int row) {
        list->SetItem(row, 0, wxString::FromUTF8(model.RowLabel(row)));
        list->SetItem(row, 1, wxString::FromUTF8(model.RowBytes(row)));
    };
    // Rebuilding the list drops the selection, so both move buttons are disabled until a row is
    // chosen again.
    const auto fill = [&] {
        list->DeleteAllItems();
        for (int row = 0; row <= RawOptionsModel::kTotalRow; ++row) {
            list->InsertItem(row, wxString());
            showRow(row);
        }
        up->Disable();
        down->Disable();
    };
    // Sets the buttons directly instead of counting on a selection event. After row 1 moves up,
    // row 0 is selected and Up goes grey.
    const auto select = [&](int row) {
        list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        up->Enable(model.CanMoveUp(row));
        down->Enable(model.CanMoveDown(row));
    };
    fill();
    list->Bind(wxEVT_LIST_ITEM_SELECTED, [&](wxListEvent& e) {
        up->Enable(model.CanMoveUp(int(e.GetIndex())));
        down->Enable(model.CanMoveDown(int(e.GetIndex())));
    });
    // Losing the selection leaves no row to move.
    list->Bind(wxEVT_LIST_ITEM_DESELECTED, [&](wxListEvent&) {
        up->Disable();
        down->Disable();
    });
    up->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        // GetNextItem gives -1 when nothing is selected, which CanMoveUp refuses.
        const int row = int(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
        if (!model.CanMoveUp(row)) return;
        model.MoveUp(row);
        // Only the two swapped rows need new text; the sum in the total row is unchanged.
        showRow(row - 1);
        showRow(row);
        select(row - 1);
    });
    down->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        const int row = int(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
        if (!model.CanMoveDown(row)) return;
        model.MoveDown(row);
        showRow(row);
        showRow(row + 1);
        select(row + 1);
    });
    reset->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        model.ResetLayout();
        fill();
    });
    // A click on the byte-count column of a field row offers the byte counts its field takes.
    const auto byteMenu = [&](wxMouseEvent& e) {
        int flags = 0;
        long subItem = -1;
        const long row = list->HitTest(e.GetPosition(), flags, &subItem);
        // Clicks elsewhere are skipped on to the list so that normal row selection keeps working;
        // a click that opens the menu is not passed on.
        if (row < 0 || row >= RawOptionsModel::kTotalRow || subItem != 1) return e.Skip();
        wxMenu menu;
        const std::pair<int, const char*> choices[] = {
            {0, "&Disable"}, {1, "&1 Byte"}, {2, "&2 Bytes"}, {4, "&4 Bytes"}};
        // The byte count is coded in the menu id, wxID_HIGHEST + 1 for Disable and wxID_HIGHEST +
        // 5 for 4 bytes, and is subtracted out again below. The offset keeps the ids clear of the
        // wxWidgets stock range. Counts the field can't take are shown grey.
        for (const auto& [bytes, text] : choices)
            menu.Append(wxID_HIGHEST + 1 + bytes, text)->Enable(model.AllowsBytes(int(row), bytes));
        const int chosen = list->GetPopupMenuSelectionFromUser(menu, e.GetPosition());
        // The menu was closed without a choice, so there is no count to decode.
        if (chosen == wxID_NONE) return;
        model.SetBytes(int(row), chosen - wxID_HIGHEST - 1);
        showRow(int(row));
        // The sum changes with any field's count.
        showRow(RawOptionsModel::kTotalRow);
    };
    list->Bind(wxEVT_LEFT_DOWN, byteMenu);
    list->Bind(wxEVT_RIGHT_DOWN, byteMenu);

    auto* save = new wxCheckBox(&dialog, kRawSaveDefaults, "Save these settings as defaults");
    // Accept stores in defaults mode whatever the box says, so it is shown ticked and locked.
    if (model.DefaultsMode()) {
        save->SetValue(true);
        save->Disable();
    }
    sizer->Add(save, 0, wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* defaults = new wxButton(&dialog, kRawDefaultsButton, "Defaults");
    // Sets only the two lists, to the initial values of RawHeaderOptions (byte order 0, stretch
    // 1). The header layout is left to Reset, and nothing reaches the model before OK.
    defaults->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        order->SetSelection(0);
        padding->SetSelection(1);
    });
    buttons->Add(defaults);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(&dialog, wxID_OK, "OK"), 0, wxLEFT, 6);
    buttons->Add(new wxButton(&dialog, wxID_CANCEL, "Cancel"), 0, wxLEFT, 6);
    sizer->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 10);
    dialog.SetSizerAndFit(sizer);
    if (dialog.ShowModal() != wxID_OK) return false;
    model.Accept(order->GetSelection(), padding->GetSelection(), save->GetValue());
    return true;
}
