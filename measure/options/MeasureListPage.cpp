// MeasureListPage.cpp - statistic rows, column order and visibility, bundle export and import.
#include "measure/options/MeasureListPage.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "measure/layers/CurrentTool.h"
#include "measure/layers/Layer.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/MeasureDefaultsStore.h"
#include "measure/layers/MeasureTableBundle.h"
#include "measure/layers/MeasurementPanes.h"
#include "measure/layers/MouseTool.h"
#include "measure/layers/sheet/MeasurementSheetPane.h"
#include "measure/layers/sheet/SheetList.h"
#include "measure/objects/DisplayScale.h"
#include "measure/objects/Geometry.h"
#include "measure/options/CompoundTypeDialogs.h"
#include "measure/options/LuamanDlg.h"
#include "measure/options/UserListDialogs.h"
#include "measure/settings/LabelListSync.h"
#include "measure/settings/MeasureTypes.h"
#include "measure/settings/SettingsLists.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/lingo/Utf.h"

namespace {

// Ties one check box to its stored value name and to its member of StatisticSwitches. The member
// pointer lets the constructor and OnApply treat the six switches in one loop, where the table
// index is also the index in statistics[].
struct StatisticSwitchSpec {
    int control;
    const char* label;
    const char* value;
    bool StatisticSwitches::*flag;
};

// In the order the switches are written.
constexpr StatisticSwitchSpec kStatisticSwitchSpecs[6] = {
    {CMeasureListPage::kCount, "Count", "StaCount", &StatisticSwitches::count},
    {CMeasureListPage::kMean, "Mean", "StaMean", &StatisticSwitches::mean},
    {CMeasureListPage::kPopulation, "Standard Deviation", "StaPopulation", &StatisticSwitches::population},
    {CMeasureListPage::kMax, "Maximum", "StaMax", &StatisticSwitches::max},
    {CMeasureListPage::kMin, "Minimum", "StaMin", &StatisticSwitches::min},
    {CMeasureListPage::kSample, "Sample Standard Deviation", "StaSample", &StatisticSwitches::sample},
};

// The translated text is UTF-8 and is converted as such, independent of the locale.
wxString ListPageText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// Gives null when no sheet pane exists or the pane is of another class, so each caller tests the
// result; the page also works without a sheet.
CMeasureList* SheetListOfPane() {
    auto* pane = dynamic_cast<CMeasurementPane*>(g_measurementSheetPane);
    return pane ? pane->List() : nullptr;
}

// The sheet takes a new column table: rows emptied, columns rebuilt, rows listed again.
void RebuildSheetColumns() {
    // The rows go first because their cells belong to the old columns, and ResetRows comes last
    // because it needs the new ones.
    if (CMeasureList* list = SheetListOfPane()) {
        list->DeleteAllItems();
        list->BuildColumns();
        list->ResetRows();
    }
}

// Tells whether an edited list still has the same guids in the same order. A null list counts as
// empty, so an empty working list equals no list, while {A, B} and {B, A} differ.
template <typename Record>
bool SameGuidOrder(const std::list<Record>& a, const std::list<Record>* b) {
    const size_t count = b ? b->size() : 0;
    // Must precede std::equal, which takes no end for the second range and would run past a
    // shorter list.
    if (a.size() != count) return false;
    return !b || std::equal(a.begin(), a.end(), b->begin(),
                            [](const Record& x, const Record& y) { return x.guid == y.guid; });
}

// Definitions bound to a user column or row that no longer exists are removed; the Lua file is
// saved when there is a list.
void DropOrphanedLuaDefinitions(std::string LuaMeasureDef::*reference,
                                const std::vector<std::string>& guids) {
    // No list means no definitions to drop, and the file is left alone.
    if (!LuaMeasureDefList) return;
    LuaMeasureDefList->remove_if([&](const LuaMeasureDef& d) {
        // The member pointer picks which binding is tested, column or row. An empty guid means the
        // definition is not bound that way, so it is kept.
        const std::string& target = d.*reference;
        return !target.empty() && std::find(guids.begin(), guids.end(), target) == guids.end();
    });
    SaveLuaMeasureFile();
}

// Collects the surviving guids that DropOrphanedLuaDefinitions checks against.
template <typename Record>
std::vector<std::string> GuidsOf(const std::list<Record>& records) {
    std::vector<std::string> guids;
    for (const Record& record : records)
        guids.push_back(record.guid);
    return guids;
}

// User-column positions follow the new list: a kept column takes its name, a removed one's position
// is closed up.
void FollowUserColumns(ColumnTable& table) {
    // Runs from the last position down. Closing a gap pulls later entries one place forward, and
    // those have already been checked; going upwards would skip the entry that moves into the gap.
    // With user columns X and Y at 20 and 21 and both removed, 21 is closed first, then 20.
    for (int k = kSheetColumnCount - 1; k >= 0; --k) {
        const size_t at = size_t(k);
        if (!table.key[at].IsUser()) continue;
        // Stays null when there is no user column list at all, so every user column in the table
        // is then removed.
        const UserColumnDef* found = nullptr;
        if (UserColumnList)
            for (const UserColumnDef& column : *UserColumnList)
                if (column.guid == table.key[at].userColumn) found = &column;
        if (found) {
            table.caption[at] = found->name;
            continue;
        }
        // The four arrays are parallel and must move together, or a column would get its
        // neighbour's width or check mark.
        for (size_t j = at; j + 1 < size_t(kSheetColumnCount); ++j) {
            table.key[j] = table.key[j + 1];
            table.caption[j] = table.caption[j + 1];
            table.width[j] = table.width[j + 1];
            table.visible[j] = table.visible[j + 1];
        }
        // The last position has no successor and is cleared by hand. A zero key marks a free
        // position, which is where FillColumnList stops and where OnCustomColumn places new
        // columns.
        const size_t last = size_t(kSheetColumnCount) - 1;
        table.key[last] = ColumnKey{};
        table.caption[last].clear();
        table.width[last] = 0;
        table.visible[last] = 0;
    }
}

// Compares all four parallel arrays, so a difference in width or check mark alone is enough for
// OnApply to rebuild the sheet.
bool SameColumnTable(const ColumnTable& a, const ColumnTable& b) {
    return a.width == b.width && a.visible == b.visible && a.caption == b.caption && a.key == b.key;
}

}  // namespace

// copy_ starts as a copy of the sheet's table; the list box and the buttons work on that copy
// until OnApply writes it back.
CMeasureListPage::CMeasureListPage(wxWindow* parent)
    : CMeasureOptionPage(parent, "ids_measurelist"), copy_(GetColumnTable()) {
    auto* statisticsBox = new wxStaticBoxSizer(
        wxVERTICAL, this, "Statistics (Add the following rows to the measurement sheet)");
    auto* switches = new wxGridSizer(3, wxSize(12, 4));
    // Boxes are created in table order, which OnApply relies on when it pairs statistics[i] with
    // kStatisticSwitchSpecs[i].
    for (size_t i = 0; i < 6; ++i) {
        const StatisticSwitchSpec& spec = kStatisticSwitchSpecs[i];
        statistics[i] = new wxCheckBox(statisticsBox->GetStaticBox(), spec.control, spec.label);
        statistics[i]->SetValue(statisticSwitches.*spec.flag);
        switches->Add(statistics[i]);
    }
    statisticsBox->Add(switches, 0, wxALL, 6);

    auto* columnsBox =
        new wxStaticBoxSizer(wxHORIZONTAL, this, "Define the columns of the measurement sheet");
    wxWindow* box = columnsBox->GetStaticBox();
    columns = new wxCheckListBox(box, kColumns, wxDefaultPosition, FromDIP(wxSize(240, 260)));
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    // The child controls belong to the static box, not to the page; their command events still
    // reach the page because they propagate up through the parents.
    auto addButton = [&](int id, const char* label, bool built) {
        auto* button = new wxButton(box, id, label);
        button->Enable(built);
        buttons->Add(button, 0, wxEXPAND | wxBOTTOM, 4);
        return button;
    };
    up = addButton(kUp, "Up", true);
    down = addButton(kDown, "Down", true);
    addButton(kDefault, "Default", true);
    addButton(kExport, "Export...", true);
    addButton(kImport, "Import...", true);
    addButton(kCustomObject, "Custom Object...", true);
    addButton(kCustomColumn, "Custom Column...", true);
    addButton(kCustomRow, "Custom Row...", true);
    addButton(kCustomCalculation, "Custom Caculation...", true);
    columnsBox->Add(columns, 1, wxEXPAND | wxALL, 6);
    columnsBox->Add(buttons, 0, wxALL, 6);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(statisticsBox, 0, wxEXPAND | wxALL, 8);
    column->Add(columnsBox, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizer(column);
    lingo_dialog_controls(this, "IDD_MEASURELIST");
    FillColumnList(nullptr, false);

    // Bound without an id, so it hears all six statistic boxes. The check list sends an event type
    // of its own and is bound separately.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SetModified(); });
    columns->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent&) { SetModified(); });
    columns->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnColumnSelChange(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnUp(); }, kUp);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDown(); }, kDown);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefault(); }, kDefault);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnExport(); }, kExport);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnImport(); }, kImport);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCustomCalculation(); }, kCustomCalculation);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCustomColumn(); }, kCustomColumn);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCustomRow(); }, kCustomRow);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCustomObject(); }, kCustomObject);
}

// Check marks live only in the control until this stores them in copy_. List index and table
// position are the same, because FillColumnList adds the columns from position 0 without gaps.
// Call it before copy_ is reordered, exported or compared.
void CMeasureListPage::ReadCheckMarks() {
    for (unsigned i = 0; i < columns->GetCount(); ++i)
        copy_.visible[i] = columns->IsChecked(i) ? 1 : 0;
}

// Rebuilds the list from copy_ and selects the column whose key equals select, if given. readBack
// must be false once copy_ has been changed, since the old marks would then be stored at the wrong
// positions.
void CMeasureListPage::FillColumnList(const ColumnKey* select, bool readBack) {
    if (readBack) ReadCheckMarks();
    columns->Clear();
    // The first zero key ends the list, except at position 0, which is listed whatever its key is.
    for (int k = 0; k < kSheetColumnCount && (k == 0 || !copy_.key[size_t(k)].IsZero()); ++k) {
        columns->Append(wxString::FromUTF8(Utf16ToUtf8(copy_.caption[size_t(k)])));
        columns->Check(unsigned(k), copy_.visible[size_t(k)] != 0);
        if (select && copy_.key[size_t(k)] == *select) columns->SetSelection(k);
    }
    // Clear has dropped the selection, so the Up and Down buttons are set anew.
    OnColumnSelChange();
}

// The first two columns are fixed. Position 2 can go down but not up, as that would displace
// position 1; position 3 is the first that can go up. With no selection s is -1 and both buttons
// are disabled.
void CMeasureListPage::OnColumnSelChange() {
    const int s = columns->GetSelection();
    up->Enable(s > 2);
    down->Enable(s > 1 && s + 1 < int(columns->GetCount()));
}

// Exchanges two neighbouring columns in copy_ and keeps the moved one selected. The marks are read
// first, so that an unsaved check mark travels with its column.
void CMeasureListPage::SwapPositions(int a, int b) {
    ReadCheckMarks();
    std::swap(copy_.width[size_t(a)], copy_.width[size_t(b)]);
    std::swap(copy_.visible[size_t(a)], copy_.visible[size_t(b)]);
    std::swap(copy_.caption[size_t(a)], copy_.caption[size_t(b)]);
    std::swap(copy_.key[size_t(a)], copy_.key[size_t(b)]);
    // Taken by value and before the refill, which clears the selection. After the swap the
    // selected column stands at the other position: Up on 5 calls (4, 5), the selection is not a,
    // so the key now at 4 is chosen; Down on 5 calls (5, 6) and takes the key at 6.
    const ColumnKey moved = copy_.key[size_t(columns->GetSelection() == a ? b : a)];
    FillColumnList(&moved, false);
    SetModified();
}

void CMeasureListPage::OnUp() {
    const int s = columns->GetSelection();
    // Repeats the limit of the button state, so a call with no selection or a fixed column does
    // nothing.
    if (s < 3) return;
    SwapPositions(s - 1, s);
}

void CMeasureListPage::OnDown() {
    const int s = columns->GetSelection();
    // The order of the tests matters: the range check comes before the key at s + 1 is read. A
    // zero key there means the selected column is already the last one.
    if (s < 2 || s + 1 >= kSheetColumnCount || copy_.key[size_t(s) + 1].IsZero()) return;
    SwapPositions(s, s + 1);
}

// Builds the standard order in copy_: the quantities by number, then the user columns. Widths are
// left as they are at each position.
void CMeasureListPage::OnDefault() {
    for (int k = 0; k < kSheetColumnCount; ++k) {
        const size_t at = size_t(k);
        copy_.caption[at].clear();
        copy_.key[at] = ColumnKey{};
        copy_.visible[at] = 0;
        if (k < kQuantityCount) {
            copy_.key[at] = ColumnKey::Quantity(k);
            copy_.caption[at] = lingo_string(QuantityCaptionKey(k));
            // Shows quantities 0 to 12, the first thirteen, and hides the rest.
            copy_.visible[at] = k <= 12 ? 1 : 0;
        }
    }
    int position = kQuantityCount;
    if (UserColumnList)
        for (UserColumnDef& user : *UserColumnList) {
            // User columns beyond the capacity of the table are left out.
            if (position >= kSheetColumnCount) break;
            copy_.key[size_t(position)] = ColumnKey::User(user.guid);
            copy_.caption[size_t(position)] = user.name;
            copy_.visible[size_t(position)] = 1;
            user.shown = true;
            ++position;
        }
    FillColumnList(nullptr, false);
    SetModified();
}

// Returns the path as UTF-8, or an empty string, which both callers take as cancelled.
std::string CMeasureListPage::AskBundlePath(bool save) {
    const wxString filter =
        wxString::Format("%s|%s|*.*", save ? "Measure Table File|*.jmt" : "Measure Table Files|*.jmt",
                         ListPageText("ids_allfiles"));
    wxFileDialog dialog(this, wxEmptyString, wxEmptyString, save ? wxTheApp->GetAppName() : wxString(),
                        filter, save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return {};
    wxString path = dialog.GetPath();
    // No name chosen: nothing is read or written (an extension alone would name a hidden file here).
    if (path.empty()) return {};
    // The extension is added only under the .jmt filter and only when missing: "sheet" becomes
    // "sheet.jmt", while "Sheet.JMT" stays as typed because the test ignores case.
    if (save && dialog.GetFilterIndex() == 0 && !path.Lower().EndsWith(".jmt")) path += ".jmt";
    return path.utf8_string();
}

// Writes the page's copy, including changes not yet applied, so the check marks must be read into
// it first.
void CMeasureListPage::OnExport() {
    const std::string path = AskBundlePath(true);
    if (path.empty()) return;
    ReadCheckMarks();
    if (!ExportMeasureTable(copy_, path)) ShowWarning(ListPageText("ids_jmtexportfail"));
}

void CMeasureListPage::OnImport() {
    const std::string path = AskBundlePath(false);
    if (path.empty()) return;
    // Stores the widths the user has dragged in the sheet before the import replaces the table.
    if (CMeasureList* list = SheetListOfPane()) list->SaveColumnWidths();
    // After a failure the page keeps its copy and its list as they were.
    if (ImportMeasureTable(path) != MeasureTableImport::kDone) {
        ShowWarning(ListPageText("ids_jmtimportfail"));
        return;
    }
    // The import works on the program's table, so the copy is taken again from there; otherwise
    // the next OnApply would write the old columns back over the imported ones.
    copy_ = GetColumnTable();
    FillColumnList(nullptr, false);
    RebuildSheetColumns();
}

// Gives the manager dialog a copy, empty when there is no list. The dialog itself stores and saves
// the result on OK, so only the dependent label lists and the grid are brought up to date here.
void CMeasureListPage::OnCustomCalculation() {
    std::list<LuaMeasureDef> copy;
    if (LuaMeasureDefList) copy = *LuaMeasureDefList;
    CLuamanDlg dialog(this, std::move(copy));
    if (dialog.ShowModal() != wxID_OK) return;
    // The label lists follow the new definitions, and the default-properties page shows them.
    EnsureTypeLabelDefaults();
    SyncTypeLabelItems();
    SyncCompoundLabelItems();
    SendRebuildGridMessage(wxGetTopLevelParent(this));
}

// working is replaced only on OK; after a cancel the caller still has what it passed in.
bool CMeasureListPage::EditUserColumns(std::list<UserColumnDef>& working) {
    CColtypeDlg dialog(this, working);
    if (dialog.ShowModal() != wxID_OK) return false;
    working = std::move(dialog.working);
    return true;
}

bool CMeasureListPage::EditSheetRows(std::list<SheetRowDef>& working) {
    CRowtypeDlg dialog(this, working);
    if (dialog.ShowModal() != wxID_OK) return false;
    working = std::move(dialog.working);
    return true;
}

// Edits the user columns on a working list and, if the set or its order has changed, commits it at
// once. Removals reach the sheet straight away, while new columns are entered in copy_ only and
// reach the sheet at OnApply.
void CMeasureListPage::OnCustomColumn() {
    std::list<UserColumnDef> working;
    if (UserColumnList) working = *UserColumnList;
    if (!EditUserColumns(working) || SameGuidOrder(working, UserColumnList.get())) return;
    if (CMeasureList* list = SheetListOfPane()) list->SaveColumnWidths();
    // No columns is stored as a null list, the form that the other methods test for.
    if (working.empty())
        UserColumnList.reset();
    else
        UserColumnList = std::make_unique<std::list<UserColumnDef>>(working);
    SaveUserColumnFile();
    // Runs once the new column list is in place, so definitions that fill a removed column go with
    // it.
    DropOrphanedLuaDefinitions(&LuaMeasureDef::column, GuidsOf(working));
    // Must come before FollowUserColumns closes gaps in copy_, because the marks are still at the
    // old positions in the control.
    ReadCheckMarks();
    // Both tables need it: the sheet's own table, which is rebuilt below, and the page's copy,
    // which would otherwise bring a removed column back at OnApply.
    FollowUserColumns(GetColumnTable());
    FollowUserColumns(copy_);
    // New columns stand at the first free positions of the page's table, shown.
    for (UserColumnDef& column : working) {
        // A column already in copy_ keeps its place; without this test it would be entered a
        // second time. The search starts at 1, as position 0 does not hold user columns.
        bool held = false;
        for (int k = 1; k < kSheetColumnCount && !held; ++k)
            held = copy_.key[size_t(k)].IsUser() && copy_.key[size_t(k)].userColumn == column.guid;
        if (held) continue;
        for (int k = 1; k < kSheetColumnCount; ++k) {
            const size_t at = size_t(k);
            // A zero key marks a free position. If none is left, the loop ends and the column is
            // not entered in the table.
            if (!copy_.key[at].IsZero()) continue;
            copy_.key[at] = ColumnKey::User(column.guid);
            copy_.caption[at] = column.name;
            copy_.visible[at] = 1;
            // 96 pixels at 96 dpi, scaled to the display: at 144 dpi this gives 96 * 144 / 96 =
            // 144.
            copy_.width[at] = MulDiv(96, GetDisplayScale().dpi, 96);
            break;
        }
    }
    // The definitions of removed columns are gone by now, so their label items can be pruned
    // before the label lists are synchronised.
    PruneLuaLabelItems();
    EnsureTypeLabelDefaults();
    SyncTypeLabelItems();
    SyncCompoundLabelItems();
    SendRebuildGridMessage(wxGetTopLevelParent(this));
    FillColumnList(nullptr, false);
    RebuildSheetColumns();
    SetModified();
}

// The dialog commits its list itself, so only its outcome is passed on; the working list is moved
// in and not read again.
bool CMeasureListPage::EditCompoundTypes() {
    std::list<UserMeasureType> working;
    if (UserMeasureTypeList) working = *UserMeasureTypeList;
    CMeatypeDlg dialog(this, std::move(working));
    return dialog.ShowModal() == wxID_OK;
}

// Brings everything that refers to a compound type in line after the dialog has committed its
// list: the groups in the shown layers, the compound tool and the sheet rows.
void CMeasureListPage::OnCustomObject() {
    if (!EditCompoundTypes()) return;
    // Groups of removed types fall apart into plain objects.
    if (LayerSet* set = ShownLayerSet()) {
        for (const auto& layer : set->Layers())
            std::erase_if(layer->groups, [](const ObjectGroup& group) {
                // Groups with an empty compoundType are not tied to a type and stay. Erasing a
                // group removes only the grouping record from the layer.
                return !group.compoundType.empty() && !FindCompoundType(group.compoundType);
            });
        set->InvalidateView();
    }
    // The compound tool holds the new record of its type, or leaves a type that is gone.
    CMeaobjTool& tool = GetCompoundTool();
    // The tool holds a plain pointer into UserMeasureTypeList, which may have been replaced, so
    // the record is looked up again by the guid kept in typeName.
    const UserMeasureType* kept = nullptr;
    if (UserMeasureTypeList)
        for (const UserMeasureType& type : *UserMeasureTypeList)
            if (type.guid == tool.typeName) kept = &type;
    tool.compoundType = kept;
    if (!kept) {
        tool.typeName.clear();
        // Leaves the compound tool only if it is the current one; another active tool is not
        // disturbed.
        if (GetToolState().currentType == kMeasureCompound) SetCurrentToolType(kMeasureSelect);
    }
    if (CMeasureList* list = SheetListOfPane()) {
        list->ResetRows();
        list->ShowSelectedRow();
    }
}

void CMeasureListPage::OnCustomRow() {
    std::list<SheetRowDef> working;
    if (SheetRowList)
        for (const SheetRowDef& row : *SheetRowList)
            if (!IsStatisticRowId(row.guid)) working.push_back(row);
    if (!EditSheetRows(working) || SameGuidOrder(working, SheetRowList.get())) return;
    if (working.empty())
        SheetRowList.reset();
    else
        SheetRowList = std::make_unique<std::list<SheetRowDef>>(working);
    SaveSheetRowFile();
    // The guids of the committed rows decide which row-bound definitions survive; definitions
    // without a row binding are not affected.
    DropOrphanedLuaDefinitions(&LuaMeasureDef::row, GuidsOf(working));
    if (CMeasureList* list = SheetListOfPane()) {
        list->ResetRows();
        list->ShowSelectedRow();
    }
}

// Writes only what differs. Changed statistic switches rebuild the statistic rows, and a changed
// column table rebuilds the columns.
bool CMeasureListPage::OnApply() {
    bool changed = false;
    for (size_t i = 0; i < 6; ++i) {
        const StatisticSwitchSpec& spec = kStatisticSwitchSpecs[i];
        const bool on = statistics[i]->GetValue();
        // Skipping unchanged switches avoids needless writes and keeps changed false, so the rows
        // are not rebuilt for nothing.
        if (on == statisticSwitches.*spec.flag) continue;
        statisticSwitches.*spec.flag = on;
        WriteLayerdllFlag(spec.value, on);
        changed = true;
    }
    if (changed) {
        // The statistic rows have to be rebuilt before the sheet lists its rows again.
        RebuildStatisticRows();
        if (CMeasureList* list = SheetListOfPane()) {
            list->ResetRows();
            list->ShowSelectedRow();
        }
    }
    // Box clicks only mark the page as modified, so the marks must be read before the comparison.
    ReadCheckMarks();
    if (!SameColumnTable(copy_, GetColumnTable())) {
        GetColumnTable() = copy_;
        RebuildSheetColumns();
    }
    return true;
}
