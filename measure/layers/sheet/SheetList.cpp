// SheetList.cpp - the measurement sheet list: its columns, rows, menus and following of events.
#include "measure/layers/sheet/SheetList.h"

#include <algorithm>

#include <wx/menu.h>

#include "commands/CommandNames.h"
#include "files/TextServices.h"
#include "measure/layers/Layer.h"
#include "measure/layers/LayerMessages.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/layers/MobjSelection.h"
#include "measure/layers/sheet/ColumnPresetDialogs.h"
#include "measure/layers/sheet/MeasurementSheetPane.h"
#include "measure/layers/sheet/SheetRows.h"
#include "measure/settings/SettingsLists.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

// Shows the measurement rows of the current layer in a virtual list, which stores no cell text and
// asks OnGetItemText for it on demand. BuildColumns turns the shown positions of the shared column
// table into list columns and records their keys; ResetRows and SyncRowCount then set how many
// rows the list believes it has. Measurement events arrive through hooks set in the constructor
// and end in a recount, a repaint or a focus move. In the other direction, clicks and the Delete
// key change the layer's selection and objects. Column widths live in the shared table, so they
// must be saved before its visibility changes.
constexpr int kLastPresetCommand = kCmdFirstSheetPreset + int(kColumnPresetMenuLimit) - 1;

}  // namespace

// Construction wires the handlers but leaves the list without columns and rows; BuildColumns and
// ResetRows fill it.
CMeasureList::CMeasureList(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL) {
    Bind(wxEVT_LIST_ITEM_SELECTED, &CMeasureList::OnRowSelected, this);
    Bind(wxEVT_LIST_KEY_DOWN, &CMeasureList::OnKeyDown, this);
    Bind(wxEVT_LIST_COL_RIGHT_CLICK, &CMeasureList::OnHeaderRClick, this);
    // The menu command carries no column index, so the handler relies on headerColumn_, which
    // OnHeaderRClick stored before opening the menu.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { HideColumn(headerColumn_); }, kCmdSheetHideColumn);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            if (MeasurementOptionsOpener()) MeasurementOptionsOpener()(3, this);
        },
        kCmdSheetSelectColumns);
    // Commands past the twentieth preset are not routed.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& event) { ApplyPreset(size_t(event.GetId() - kCmdFirstSheetPreset)); },
        kCmdFirstSheetPreset, kLastPresetCommand);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            // The user may have dragged column borders since the table was last written, so the
            // widths go into it before the dialog receives it.
            SaveColumnWidths();
            SaveColumnPresetWithDialog(this, GetColumnTable(), FromDIP(96));
        },
        kCmdSheetSavePreset);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { RunColumnPresetManagement(this); }, kCmdSheetPresetManagement);
    // Both hooks capture this, which is why the destructor has to clear them: an event after
    // destruction would otherwise call into a dead list.
    GetMeasureEventHooks().sheet = [this](LayerSet* set, int code, const void* payload) {
        OnMeasureEvent(set, code, payload);
    };
    GetMeasureEventHooks().sheetShownSetChanged = [this](LayerSet*) { ResetRows(); };
}

// The widths can still be read here because the wxListCtrl base is destroyed after this body has
// run.
CMeasureList::~CMeasureList() {
    SaveColumnWidths();
    GetMeasureEventHooks().sheet = nullptr;
    GetMeasureEventHooks().sheetShownSetChanged = nullptr;
}

CLayer* CMeasureList::ShownLayer() const {
    LayerSet* set = ShownLayerSet();
    return set ? set->CurrentLayer() : nullptr;
}

// Fails on the first column that cannot be inserted, leaving the earlier ones in place. A key is
// stored after its column exists, so keys_ and the list columns stay index for index the same,
// even after a failure.
bool CMeasureList::BuildColumns() {
    DeleteAllColumns();
    keys_.clear();
    const ColumnTable& table = GetColumnTable();
    for (int position = 0; position < kSheetColumnCount; ++position) {
        if (!table.IsShown(position)) continue;
        // Table widths are clamped to at least 16 pixels and at most 512 DIP units, so a stored
        // width of 0 still gives a column that can be seen and dragged.
        const int width = std::min(std::max(table.width[position], 16), FromDIP(512));
        const long column = GetColumnCount();
        const wxString caption = wxString::FromUTF8(Utf16ToUtf8(table.caption[position]));
        if (InsertColumn(column, caption, position == 0 ? wxLIST_FORMAT_LEFT : wxLIST_FORMAT_CENTRE, width) <
            0) {
            return false;
        }
        keys_.push_back(table.key[position]);
    }
    return true;
}

// Pairs list columns with the table's shown positions by walking both in order. With positions 0
// and 2 shown, the width of list column 1 goes to position 2. This holds while the table's
// visibility is the same as when BuildColumns ran; before any column exists nothing is written.
void CMeasureList::SaveColumnWidths() {
    ColumnTable& table = GetColumnTable();
    int column = 0;
    for (int position = 0; position < kSheetColumnCount && column < GetColumnCount(); ++position) {
        if (table.IsShown(position)) table.width[position] = GetColumnWidth(column++);
    }
}

// Unlike SyncRowCount, this also handles a missing layer, by emptying the list. Refresh repaints
// the whole control, which matters when the count drops to 0 and RedrawAllRows would do nothing.
void CMeasureList::ResetRows() {
    const CLayer* layer = ShownLayer();
    SetItemCount(layer ? GetListRowCount(*layer) : 0);
    Refresh();
}

void CMeasureList::SyncRowCount() {
    const CLayer* layer = ShownLayer();
    if (!layer) return;
    SetItemCount(GetListRowCount(*layer));
    RedrawAllRows();
}

void CMeasureList::RedrawAllRows() {
    // An empty list would give the range 0 to -1, so it is left out.
    if (GetItemCount() > 0) RefreshItems(0, GetItemCount() - 1);
}

// Accepts any row number: GetObjectRow and GetGroupRowOfObject return -1 for objects without a
// row, and callers pass that straight in.
void CMeasureList::RedrawRow(long row) {
    if (row >= 0 && row < GetItemCount()) RefreshItem(row);
}

// Follows the object last added to the selection's list. It moves the focus state and leaves the
// selected state alone, so following a selection does not act like a click on the row. When there
// is no row to show, the old focus is removed.
void CMeasureList::ShowSelectedRow() {
    LayerSet* set = ShownLayerSet();
    if (!set) return;
    const CLayer* layer = set->CurrentLayer();
    MobjSelection* selection = set->Selection();
    long row = -1;
    if (layer && selection && !selection->selected.empty())
        row = GetObjectRow(*layer, selection->selected.back());
    if (row >= 0) {
        EnsureVisible(row);
        SetItemState(row, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    } else if (long focused = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED); focused >= 0) {
        SetItemState(focused, 0, wxLIST_STATE_FOCUSED);
    }
}

// Called by the control while painting and by RowsAsText. The column check is made against keys_,
// not the control, since keys_ is what gets indexed.
wxString CMeasureList::OnGetItemText(long item, long column) const {
    const CLayer* layer = ShownLayer();
    if (!layer || column < 0 || size_t(column) >= keys_.size()) return {};
    return wxString::FromUTF8(SheetCellText(*layer, int32_t(item), keys_[column], CellPurpose::Screen));
}

// Acts on the first selected row of the list, which with several selected rows need not be the one
// the event reports. GetRowObject then tells three cases apart: an object, a group with members,
// or neither.
void CMeasureList::OnRowSelected(wxListEvent& event) {
    event.Skip();
    LayerSet* set = ShownLayerSet();
    const long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (!set || !set->CurrentLayer() || !set->Selection() || item < 0) return;
    ObjectGroup group;
    Mobj* object = GetRowObject(*set->CurrentLayer(), int32_t(item), group);
    if (object) {
        // An object that is already selected is left as it is, so clicking its row does not
        // disturb a selection of several objects.
        if (!set->Selection()->Contains(object)) set->Selection()->Select(object, true, false, true);
        return;
    }
    MobjSelection& selection = *set->Selection();
    if (!group.members.empty()) {
        selection.SelectGroup(group);
        return;
    }
    // A definition row has no members: clicking it empties the selection.
    const std::vector<const Mobj*> before = selection.Snapshot();
    // The snapshot has to be taken before the clear, because NotifyIfChanged is given the earlier
    // selection.
    selection.ClearSelection();
    selection.NotifyIfChanged(before);
}

wxString CMeasureList::RowsAsText() const {
    std::vector<long> rows;
    for (long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item >= 0;
         item = GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        rows.push_back(item);
    }
    // With no selection the whole sheet is taken, so the text is empty just when the list has no
    // rows.
    if (rows.empty()) {
        for (long item = 0; item < GetItemCount(); ++item)
            rows.push_back(item);
    }
    wxString text;
    for (long row : rows) {
        for (long column = 0; column < GetColumnCount(); ++column) {
            if (column > 0) text += '\t';
            text += OnGetItemText(row, column);
        }
        text += "\r\n";
    }
    return text;
}

void CMeasureList::OnKeyDown(wxListEvent& event) {
    CLayer* layer = ShownLayer();
    if (event.GetKeyCode() == 'C' && wxGetKeyState(WXK_CONTROL)) {
        const wxString text = RowsAsText();
        // If nothing was copied, control falls through to the Delete test, which passes the key on
        // with Skip.
        if (!text.empty() && CopyTextToClipboard(text)) return;
    }
    if (event.GetKeyCode() != WXK_DELETE || !layer || GetItemCount() == 0) {
        event.Skip();
        return;
    }
    // Positions are gathered for all selected rows before anything is deleted, since a deletion
    // shifts both rows and positions. Group and definition rows yield no object and add nothing.
    std::vector<int32_t> positions;
    for (long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item >= 0;
         item = GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        ObjectGroup group;
        if (Mobj* object = GetRowObject(*layer, int32_t(item), group))
            positions.push_back(layer->PositionOf(object));
    }
    if (!layer->DeleteObjectsAt(positions)) event.Skip();
}

// Events that alter how values are displayed repaint without asking which set sent them, and those
// that replace the content recount from the shown set. The remaining cases matter for the shown
// set alone.
void CMeasureList::OnMeasureEvent(LayerSet* set, int code, const void* payload) {
    const bool shown = set && set == ShownLayerSet();
    switch (code) {
        case kEventAppearanceApplied:
        case kEventUserUnitsEdited:
        case kEventLengthUnitChanged:
        case kEventAngleUnitChanged:
        case kEventDecimalsChanged:
        case kEventImageChanged:
            RedrawAllRows();
            break;
        case kEventSetCleared:
        case kEventSetLoaded:
        case kEventCurrentLayerChanged:
        case kEventShowSubobjects:
        case kEventLayersCleared:
            ResetRows();
            break;
        case kEventObjectsAdded:
        case kEventObjectsDeleted:
        case kEventCompoundCompleted:
            if (shown) SyncRowCount();
            break;
        case kEventResolutionChanged:
        case kEventDrawingOrder:
        case kEventObjectsMoved:
            if (shown) RedrawAllRows();
            break;
        case kEventObjectEdited:
        case kEventObjectFinished: {
            if (!shown || !payload) break;
            const auto& info = *static_cast<const MeasureEventInfo*>(payload);
            const CLayer* layer = set->CurrentLayer();
            // An event without positions does not say what changed, so all rows are repainted.
            if (info.positions.empty()) {
                RedrawAllRows();
                break;
            }
            if (!layer) break;
            for (int32_t position : info.positions) {
                if (position < 0 || size_t(position) >= layer->objects.size()) continue;
                RedrawRow(GetObjectRow(*layer, layer->objects[position].get()));
                if (info.argument == 0) RedrawRow(GetGroupRowOfObject(*layer, position));
            }
            // Statistic rows depend on every changed object.
            if (info.argument == 0) {
                // Definition rows follow the object and group rows. With 5 of those and 2
                // definitions the list has 7 rows, and rows 5 and 6 are repainted.
                for (long row = GetSheetRowCount(*layer); row < GetItemCount(); ++row)
                    RedrawRow(row);
            }
            break;
        }
        case kEventSelectionChanged:
            if (shown) ShowSelectedRow();
            break;
        default:
            break;
    }
}

void CMeasureList::OnHeaderRClick(wxListEvent& event) {
    // Kept for the Hide command; it is negative when the click was not on a column, and Hide is
    // then disabled.
    headerColumn_ = event.GetColumn();
    wxMenu menu;
    menu.Append(kCmdSheetSelectColumns, "&Select...");
    menu.Enable(kCmdSheetSelectColumns, bool(MeasurementOptionsOpener()));
    menu.Append(kCmdSheetHideColumn, "&Hide");
    menu.Enable(kCmdSheetHideColumn, headerColumn_ >= 0 && headerColumn_ < GetColumnCount());
    auto* presets = new wxMenu;
    presets->Append(kCmdSheetSavePreset, "&Save...");
    presets->Append(kCmdSheetPresetManagement, "&Management...");
    presets->AppendSeparator();
    if (ColumnPresetList && !ColumnPresetList->empty()) {
        // Only the first presets have a command of their own.
        for (size_t n = 0; n < std::min(ColumnPresetList->size(), kColumnPresetMenuLimit); ++n) {
            presets->Append(kCmdFirstSheetPreset + int(n),
                            wxString::FromUTF8(Utf16ToUtf8((*ColumnPresetList)[n].name)));
        }
    } else {
        // The placeholder borrows the first preset's command number, so it is disabled to keep it
        // from being chosen.
        presets->Append(kCmdFirstSheetPreset, wxString::FromUTF8(lingo_string_utf8("ids_none")));
        presets->Enable(kCmdFirstSheetPreset, false);
    }
    menu.AppendSubMenu(presets, "Prese&t");
    PopupMenu(&menu);
}

void CMeasureList::HideColumn(int column) {
    // Must come before HideShownColumn: afterwards the table has one shown position fewer than the
    // list has columns, and widths would land on the wrong positions.
    SaveColumnWidths();
    if (!HideShownColumn(GetColumnTable(), column)) return;
    BuildColumns();
    ResetRows();
}

// A command number can outlast the list it was made for, so n is checked again here. A refused
// preset leaves the list's columns as they are.
void CMeasureList::ApplyPreset(size_t n) {
    if (!ColumnPresetList || n >= ColumnPresetList->size()) return;
    if (!ApplyColumnPreset((*ColumnPresetList)[n], GetColumnTable(), FromDIP(96))) {
        GetLayerMessages().showError(this, "ids_inputv");
        return;
    }
    // The columns are rebuilt directly from the changed table; saving widths at this point would
    // pair old columns with new positions.
    BuildColumns();
    ResetRows();
}
