// UnitPage.cpp - the length units in use, the current unit, adding and deleting user units.
#include "measure/options/UnitPage.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>

#include "measure/layers/MeasureEvents.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/lingo/Utf.h"

namespace {

// Lets the user edit the table of length units on a private copy and publishes it on Apply.
// CUnitPage copies the table and the current index when built; the list, Add, Delete and clicks
// change only that copy, and OnApply writes both back and announces the change. CAddunitDlg
// gathers one new unit and checks it against the same copy. The code relies on the slots in use
// standing at the front without gaps, so that a list row number is also a slot number.
constexpr int kUnitNameMax = 63, kUnitSymbolMax = 15;

wxString UnitText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

wxString UnitWide(const std::u16string& text) {
    return wxString::FromUTF8(Utf16ToUtf8(text));
}

std::u16string UnitToWide(const wxString& text) {
    return Utf8ToUtf16(text.utf8_string());
}

// Both checks and the final read go through this trim, so a text of blanks counts as empty
// everywhere.
wxString TrimmedUnitText(const wxTextCtrl* edit) {
    wxString text = edit->GetValue();
    return text.Trim(true).Trim(false);
}

// A complete number strictly between 1e-36 and 1e36.
bool ParseUnitScale(const wxString& text, double& value) {
    // ToCDouble expects a point as the decimal sign whatever the locale and fails on trailing
    // characters: "0.3048" passes, "0,3048" and "2 m" do not. Zero and negative values fail the
    // lower bound.
    return !text.empty() && text.ToCDouble(&value) && std::isfinite(value) && value > 1e-36 && value < 1e36;
}

// Compares the slots not in use as well, so values left behind in a free slot also count as a
// difference.
bool SameUnitSlots(const LengthUnitSlots& a, const LengthUnitSlots& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        const LengthUnit &x = a[i], &y = b[i];
        if (x.builtIn != y.builtIn || x.inUse != y.inUse || x.scale != y.scale || x.name != y.name ||
            x.abbreviation != y.abbreviation || x.key != y.key)
            return false;
    }
    return true;
}

}  // namespace

// Keeps a reference to the units, not a copy, so the caller's array must outlive the dialog.
CAddunitDlg::CAddunitDlg(wxWindow* parent, const LengthUnitSlots& units)
    : wxDialog(parent, IDD, "Add Unit"), units_(units) {
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    auto addRow = [&](const char* label, wxTextCtrl*& edit, int id, unsigned long maxLength) {
        edit = new wxTextCtrl(this, id);
        if (maxLength) edit->SetMaxLength(maxLength);
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(edit, 1, wxEXPAND);
    };
    // The edit takes one character more than the name limit of 63, and likewise 16 against 15 for
    // the symbol. An overlong entry can thus be typed and is noticed, rather than being silently
    // cut to a valid one.
    addRow("Name:", name, kName, 64);
    addRow("Scale Factor:", scale, kScale, 0);
    addRow("Symbol:", symbol, kSymbol, 16);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxEXPAND | wxALL, 10);
    top->Add(new wxStaticText(this, kNote, UnitText("ids_addunit")), 0, wxLEFT | wxRIGHT, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    lingo_dialog(this, "IDD_ADDUNIT");
    // ChangeValue sends no wxEVT_TEXT, hence the explicit UpdateOk at the end of the constructor,
    // which leaves OK disabled while name and symbol are empty.
    scale->ChangeValue("1");
    for (wxTextCtrl* edit : {name, scale, symbol})
        edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOk(); });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (Accept()) EndModal(wxID_OK);
        },
        wxID_OK);
    UpdateOk();
}

void CAddunitDlg::ShowInformation(const wxString& text) {
    wxMessageBox(text, wxTheApp->GetAppDisplayName(), wxOK | wxICON_INFORMATION, this);
}

// Tests the form of the three fields only. Duplicates are left to Accept, which can say what is
// wrong.
void CAddunitDlg::UpdateOk() {
    const wxString n = TrimmedUnitText(name), s = TrimmedUnitText(symbol);
    double value = 0;
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable(!n.empty() && n.length() <= kUnitNameMax && !s.empty() && s.length() <= kUnitSymbolMax &&
                   ParseUnitScale(TrimmedUnitText(scale), value));
}

bool CAddunitDlg::Accept() {
    const wxString n = TrimmedUnitText(name), s = TrimmedUnitText(symbol);
    // The trimmed texts go back into the edits, so the user sees exactly what is being checked.
    name->ChangeValue(n);
    symbol->ChangeValue(s);
    auto refuse = [this](const char* key, wxTextCtrl* focus) {
        ShowInformation(UnitText(key));
        focus->SetFocus();
        return false;
    };
    if (n.empty()) return refuse("ids_errnullname", name);
    if (n.length() > kUnitNameMax) return refuse("ids_nametolong", name);
    if (s.empty()) return refuse("ids_unitsymbol", symbol);
    if (s.length() > kUnitSymbolMax) return refuse("ids_symboltolong", symbol);
    // A successful parse also fills scaleFactor, which AskNewUnit reads after OK.
    if (!ParseUnitScale(TrimmedUnitText(scale), scaleFactor)) return refuse("ids_invalidratio", scale);
    // The first free slot ends the search because the used ones are contiguous. Case is ignored:
    // with "mm" in use, "MM" is refused as a symbol.
    for (const LengthUnit& unit : units_) {
        if (!unit.inUse) break;
        if (UnitWide(unit.name).CmpNoCase(n) == 0) return refuse("ids_sameunit", name);
        if (UnitWide(unit.abbreviation).CmpNoCase(s) == 0) return refuse("ids_samesymbol", symbol);
    }
    return true;
}

CUnitPage::CUnitPage(wxWindow* parent)
    : CMeasureOptionPage(parent, "ids_lengthunit"), units_(LengthUnits()), current_(CurrentLengthUnit()) {
    list = new wxListCtrl(this, kList, wxDefaultPosition, wxDefaultSize,
                          wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    list->AppendColumn(UnitText("ids_lunit0"), wxLIST_FORMAT_LEFT, FromDIP(120));
    list->AppendColumn(UnitText("ids_current"), wxLIST_FORMAT_CENTRE, FromDIP(70));
    list->AppendColumn(UnitText("ids_lunit2"), wxLIST_FORMAT_CENTRE, FromDIP(56));
    list->AppendColumn(UnitText("ids_type"), wxLIST_FORMAT_CENTRE, FromDIP(70));
    list->AppendColumn(UnitText("ids_lunit4"), wxLIST_FORMAT_CENTRE, FromDIP(80));
    add = new wxButton(this, kAdd, "Add...");
    remove = new wxButton(this, kDelete, "Delete");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(add, 0, wxRIGHT, 6);
    buttons->Add(remove);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(list, 1, wxEXPAND | wxALL, 10);
    column->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizer(column);
    lingo_dialog_controls(this, "IDD_UNIT");
    // Filled before the handlers are bound, so building the list triggers none of them.
    FillList();
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateDelete(); });
    list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateDelete(); });
    list->Bind(wxEVT_LEFT_DOWN, &CUnitPage::OnLeftDown, this);
}

// Rebuilds all rows from the copy. Rows are inserted in slot order, which keeps row and slot
// numbers equal. The selection is lost, so Delete is updated at the end.
void CUnitPage::FillList() {
    list->DeleteAllItems();
    for (int i = 0; i < kLengthUnitCount && units_[size_t(i)].inUse; ++i) {
        const LengthUnit& unit = units_[size_t(i)];
        const long row = list->InsertItem(i, UnitWide(unit.name));
        list->SetItem(row, 1, i == current_ ? wxString::FromUTF8("\u25C9") : wxString::FromUTF8("\u25CB"));
        list->SetItem(row, 2, UnitWide(unit.abbreviation));
        list->SetItem(row, 3, UnitText(unit.builtIn ? "ids_sysunit" : "ids_userunit"));
        // A scale that is not positive is shown as not available instead of as a number.
        list->SetItem(row, 4, unit.scale > 0 ? wxString::Format("%g", unit.scale) : UnitText("ids_na"));
    }
    UpdateDelete();
}

void CUnitPage::UpdateDelete() {
    const long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    remove->Enable(row >= 0 && row < kLengthUnitCount && units_[size_t(row)].inUse &&
                   !units_[size_t(row)].builtIn);
}

void CUnitPage::MakeCurrent(int row) {
    // Choosing the unit that is already current returns here, so it does not mark the page as
    // modified.
    if (row < 0 || row >= kLengthUnitCount || !units_[size_t(row)].inUse || row == current_) return;
    current_ = row;
    FillList();
    // FillList dropped the selection, so the row is selected again.
    list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    SetModified();
}

void CUnitPage::OnLeftDown(wxMouseEvent& event) {
    // Skipping lets the list control handle the click itself, including the selection of the row.
    event.Skip();
    int flags = 0;
    long subItem = -1;
    const long row = list->HitTest(event.GetPosition(), flags, &subItem);
    // MakeCurrent deletes and reinserts every row, so it is postponed until the control has
    // finished with this click. Column 1 holds the current mark.
    if (row >= 0 && subItem == 1) CallAfter([this, row] { MakeCurrent(int(row)); });
}

bool CUnitPage::AskNewUnit(LengthUnit& unit) {
    CAddunitDlg dialog(this, units_);
    if (dialog.ShowModal() != wxID_OK) return false;
    unit.name = UnitToWide(TrimmedUnitText(dialog.name));
    // The symbol entered serves as both abbreviation and key.
    unit.abbreviation = unit.key = UnitToWide(TrimmedUnitText(dialog.symbol));
    unit.scale = dialog.scaleFactor;
    return true;
}

void CUnitPage::OnAdd() {
    // Taking the first free slot keeps the used slots contiguous. It is looked for before the
    // dialog opens, so a full table is reported before the user types anything, and it is written
    // only after OK.
    LengthUnit* free = nullptr;
    for (LengthUnit& unit : units_)
        if (!unit.inUse) {
            free = &unit;
            break;
        }
    if (!free) {
        ShowWarning(UnitText("ids_toomanyunit"));
        return;
    }
    LengthUnit added;
    if (!AskNewUnit(added)) return;
    *free = LengthUnit{0, 1, added.scale, added.name, added.abbreviation, added.key};
    FillList();
    SetModified();
}

void CUnitPage::OnDelete() {
    const long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // Built-in units are refused here too, not just by the disabled button.
    if (row < 0 || row >= kLengthUnitCount || !units_[size_t(row)].inUse || units_[size_t(row)].builtIn)
        return;
    // Keeps the index on the same unit after the slots move down: with unit 5 current, deleting 3
    // makes it 4. Deleting the current unit itself falls back to slot 0.
    if (row == current_)
        current_ = 0;
    else if (row < current_)
        --current_;
    for (size_t i = size_t(row); i + 1 < units_.size(); ++i)
        units_[i] = units_[i + 1];
    // After the shift the last slot still equals the one before it. Clearing its flag prevents a
    // duplicate when the table was full.
    units_.back().inUse = 0;
    FillList();
    SetModified();
}

bool CUnitPage::OnApply() {
    // With nothing changed, no event is sent.
    if (current_ == CurrentLengthUnit() && SameUnitSlots(units_, LengthUnits())) return true;
    // The table is stored first because the index refers to its new order, and the event comes
    // last so that listeners find both updated.
    LengthUnits() = units_;
    SetCurrentLengthUnit(current_);
    NotifyMeasureEvent(nullptr, kEventUserUnitsEdited, nullptr);
    return true;
}
