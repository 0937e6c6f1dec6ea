// The magnification table's name rules, the table and entry dialogs and adding a calibrated entry.
#include "measure/layers/MagnificationDialogs.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwctype>

#include "measure/layers/LengthUnits.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/settings/UserDataPath.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

wxString MagText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// Reads a fixed-size field that may be full and have no terminator, hence the limit.
std::u16string MagRecordText(const char16_t* text, size_t max) {
    size_t n = 0;
    while (n < max && text[n])
        ++n;
    return {text, n};
}

void MagCopyText(char16_t* target, size_t max, const std::u16string& text) {
    // Clearing the whole field first removes the rest of a longer earlier text and supplies the
    // terminator, since at most max - 1 units are copied.
    std::fill(target, target + max, u'\0');
    std::copy_n(text.begin(), std::min(text.size(), max - 1), target);
}

// Folds one UTF-16 unit at a time with towlower, so the result depends on the C locale. It is used
// for comparing and is not stored.
std::u16string MagFolded(const std::u16string& text) {
    std::u16string out = text;
    for (char16_t& c : out)
        c = char16_t(std::towlower(wint_t(c)));
    return out;
}

// A whole text that strtod reads completely, nothing but spaces after it.
bool MagParseNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    // The value is written even when the answer is false. strtod also accepts "inf" and "nan", so
    // a caller that needs a finite number must check the range, as CMagEditDlg::Accept does.
    value = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return false;
    while (*end == ' ')
        ++end;
    return *end == '\0';
}

std::string MagFormatResolution(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(GetMeasureSettings().decimals, 0, 6), value);
    return text;
}

void MagError(wxWindow* parent, wxWindow* focus, const wxString& message) {
    // Focus is set before the message opens, so the user returns to the field that needs
    // correcting.
    if (focus) focus->SetFocus();
    wxMessageDialog(parent, message, parent->GetLabel(), wxOK | wxICON_ERROR).ShowModal();
}

bool MagAsk(wxWindow* parent, const char* key) {
    return wxMessageDialog(parent, MagText(key), parent->GetLabel(), wxYES_NO | wxICON_QUESTION)
               .ShowModal() == wxID_YES;
}

// Saves the program's table, not a dialog's working copy. Without a user path nothing is written.
void MagWriteUserFile() {
    if (auto path = GetUserDataPath(".magn"))
        WriteMagnFile(MagnificationTable(), CurrentMagnificationIndex(), *path);
}

wxString MagFileFilter() {
    return wxString::Format("%s|%s|*.*", "Magn Files (*.magn)|*.magn", MagText("ids_allfiles"));
}

}  // namespace

// Trims spaces and gives a number with "x" one spelling: " 40x " becomes "40X". A plain "40" and a
// name such as "box" keep their text.
std::string NormaliseMagnificationName(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    std::string name = text.substr(first, text.find_last_not_of(' ') - first + 1);
    double value = 0;
    if (MagParseNumber(name, value)) return name;
    // MagParseNumber accepts spaces after the number, so the character before the "x" is checked
    // separately; "40 x" therefore stays as typed.
    if (name.size() >= 2 && name.back() == 'x' && MagParseNumber(name.substr(0, name.size() - 1), value) &&
        name[name.size() - 2] != ' ')
        name.back() = 'X';
    return name;
}

std::string GetMagnificationName(const wxComboBox& combo) {
    const int selected = combo.GetSelection();
    // A selected list row wins over the edit text; typed text is used when no row is selected.
    const wxString text = selected != wxNOT_FOUND ? combo.GetString(unsigned(selected)) : combo.GetValue();
    return NormaliseMagnificationName(text.utf8_string());
}

// Compares without regard to case, so "40x" collides with "40X". The row given as skip is left
// out, which lets an edited entry keep its own name; a negative skip compares all rows. The first
// empty name ends the table.
bool MagnificationNameExists(const MagnificationEntries& table, const std::u16string& name, int skip) {
    const std::u16string folded = MagFolded(name);
    for (int i = 0; i < kMagnificationCount && table[size_t(i)].name[0]; ++i)
        if (i != skip && MagFolded(MagRecordText(table[size_t(i)].name, 32)) == folded) return true;
    return false;
}

// Starts empty, so callers test it before the call. The argument is true after a calibrated entry
// was added and false after the table dialog was accepted.
std::function<void(bool)>& MagnificationChangedHook() {
    static std::function<void(bool)> hook;
    return hook;
}

// Appends behind the last entry, makes it current, saves and then tells the hook. A full table
// returns false with nothing changed. Duplicates are not looked for, and the name must not be
// empty, because an empty name marks the end of the table.
bool AddCalibratedMagnification(const std::u16string& name, double pixelsPerMetre,
                                const std::u16string& unit) {
    MagnificationEntries& table = MagnificationTable();
    const int count = CountMagnifications(table);
    if (count >= kMagnificationCount) return false;
    MagnificationRecord& entry = table[size_t(count)];
    MagCopyText(entry.name, 32, name);
    MagCopyText(entry.unit, 16, unit);
    entry.resolution = pixelsPerMetre;
    CurrentMagnificationIndex() = count;
    MagWriteUserFile();
    if (MagnificationChangedHook()) MagnificationChangedHook()(true);
    return true;
}

void FillCalibrationUnitChoice(wxChoice& choice) {
    const auto& units = LengthUnits();
    // Pixel at entry 0 is skipped, as it has no physical scale. Row 0 of the choice is therefore
    // unit 1, and whoever reads the selection has to add 1.
    for (int k = 1; k < kLengthUnitCount && units[size_t(k)].inUse; ++k)
        choice.Append(wxString::FromUTF8(Utf16ToUtf8(units[size_t(k)].name) + " (" +
                                         Utf16ToUtf8(units[size_t(k)].abbreviation) + ")"));
}

// Edits one row of the table passed in, which must outlive the dialog. The controls get copies of
// its texts, and the row changes only in Accept, so Cancel has nothing to undo.
CMagEditDlg::CMagEditDlg(wxWindow* parent, MagnificationEntries& table, int index)
    : wxDialog(parent, wxID_ANY, "Edit"), table_(table), index_(index) {
    const MagnificationRecord& entry = table_[size_t(index_)];
    auto* grid = new wxFlexGridSizer(2, 6, 6);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, MagText("ids_beilv")), 0, wxALIGN_CENTER_VERTICAL);
    name = new wxComboBox(this, 1147, wxString::FromUTF8(Utf16ToUtf8(MagRecordText(entry.name, 32))));
    for (const char* preset : kMagnificationPresets)
        name->Append(preset);
    grid->Add(name, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Pixel/Meter"), 0, wxALIGN_CENTER_VERTICAL);
    resolution = new wxTextCtrl(this, 1057, wxString::FromUTF8(MagFormatResolution(entry.resolution)));
    grid->Add(resolution, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, MagText("ids_unit")), 0, wxALIGN_CENTER_VERTICAL);
    unit = new wxChoice(this, 1143);
    FillCalibrationUnitChoice(*unit);
    const std::u16string unitText = MagRecordText(entry.unit, 16);
    const auto& units = LengthUnits();
    // The entry stores its unit as abbreviation text, not as an index. If no unit in the table has
    // that text, nothing is selected and Accept waits for a choice.
    for (unsigned i = 0; i < unit->GetCount(); ++i)
        if (units[i + 1].abbreviation == unitText) unit->SetSelection(int(i));
    grid->Add(unit, 1, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxALL | wxEXPAND, 8);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // The handler does not pass the event on, so the standard closing does not run and the
            // dialog stays open when Accept refuses.
            if (Accept()) EndModal(wxID_OK);
        },
        wxID_OK);
    SetSizerAndFit(sizer);
}

// Checks every field before the first write, so a refused input leaves the entry as it was.
bool CMagEditDlg::Accept() {
    const std::string text = GetMagnificationName(*name);
    const std::u16string wide = Utf8ToUtf16(text);
    // The record has 32 units with the terminator, so 31 are allowed. They are counted after
    // conversion to UTF-16, since the UTF-8 text can be longer.
    if (wide.empty() || wide.size() >= 32) {
        MagError(this, name, MagText("ids_calibratedlgmagnification"));
        return false;
    }
    if (MagnificationNameExists(table_, wide, index_)) {
        char message[512];
        // The translated text serves as the format and may use one string argument, the name.
        std::snprintf(message, sizeof message,
                      lingo_string_utf8("ids_calibratedlgmagnificationexists").c_str(), text.c_str());
        MagError(this, name, wxString::FromUTF8(message));
        return false;
    }
    const int chosen = unit->GetSelection();
    // A missing unit gets the focus but no message.
    if (chosen == wxNOT_FOUND) {
        unit->SetFocus();
        return false;
    }
    double value = 0;
    if (!MagParseNumber(resolution->GetValue().utf8_string(), value)) {
        MagError(this, resolution, MagText("ids_inputv"));
        return false;
    }
    // The limits are the largest float and the smallest normal float, so zero and negative values
    // are refused. Written as a negation, the test also catches NaN, which compares false with
    // everything.
    if (!(value < 3.4028234663852886e38 && value > 1.1754943508222875e-38)) {
        MagError(this, resolution, MagText("ids_outofrange"));
        return false;
    }
    MagnificationRecord& entry = table_[size_t(index_)];
    entry.resolution = value;
    // Adds the 1 that FillCalibrationUnitChoice left out for pixel: choice row 2 is unit 3.
    MagCopyText(entry.unit, 16, LengthUnits()[size_t(chosen + 1)].abbreviation);
    MagCopyText(entry.name, 32, wide);
    return true;
}

// All commands work on a copy of the program's table. OK copies it back, and Cancel simply drops
// it.
CMagDlg::CMagDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Magnification", wxDefaultPosition, wxSize(520, 360),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      working(MagnificationTable()) {
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    list = new wxListCtrl(this, 1136, wxDefaultPosition, wxSize(320, 260),
                          wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    list->AppendColumn(MagText("ids_name"), wxLIST_FORMAT_LEFT, 150);
    list->AppendColumn(MagText("ids_res"), wxLIST_FORMAT_CENTRE, 150);
    sizer->Add(list, 1, wxALL | wxEXPAND, 8);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    struct MagButton {
        int id;
        const char* label;
    };
    // The numbers tie each button to its handler below and to UpdateButtons, so a changed id has
    // to be changed in all of these places.
    for (MagButton b :
         {MagButton{wxID_OK, "OK"}, MagButton{wxID_CANCEL, "Cancel"}, MagButton{1063, "&Edit..."},
          MagButton{1101, "&Delete"}, MagButton{1097, "&Up"}, MagButton{1111, "Do&wn"},
          MagButton{1092, "&Clear All"}, MagButton{1115, "E&xport..."}, MagButton{1123, "&Import..."}})
        buttons->Add(new wxButton(this, b.id, b.label), 0, wxBOTTOM | wxEXPAND, 4);
    sizer->Add(buttons, 0, wxALL, 8);
    SetSizer(sizer);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EditSelected(); }, 1063);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteSelected(); }, 1101);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { MoveSelected(-1); }, 1097);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { MoveSelected(1); }, 1111);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ClearAll(); }, 1092);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            wxFileDialog save(this, "Export", wxString(), "Vireon", MagFileFilter(),
                              wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
            if (save.ShowModal() == wxID_OK) ExportTo(save.GetPath().utf8_string());
        },
        1115);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // An import replaces the working table, so the question appears only when there are
            // entries to lose.
            if (CountMagnifications(working) > 0 && !MagAsk(this, "ids_magimport")) return;
            wxFileDialog open(this, "Import", wxString(), wxString(), MagFileFilter(),
                              wxFD_OPEN | wxFD_FILE_MUST_EXIST);
            if (open.ShowModal() == wxID_OK) ImportFrom(open.GetPath().utf8_string());
        },
        1123);
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { EditSelected(); });
    list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateButtons(); });
    list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateButtons(); });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // The table is handed over before the dialog ends; RunMagnificationDialog counts and
            // saves it right afterwards.
            MagnificationTable() = working;
            EndModal(wxID_OK);
        },
        wxID_OK);
    // Needs the list and the buttons to exist, because it also sets the enabled state of the
    // buttons.
    FillList();
    Fit();
}

int CMagDlg::Selected() const {
    // Gives -1 when no row is selected. The list allows a single selection, so the first hit is
    // the only one.
    return int(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

// Rows are filled from entry 0 up to the first empty name, so a row number is also an index into
// working. Rebuilding drops the selection, and a caller that wants it must set it again.
void CMagDlg::FillList() {
    list->DeleteAllItems();
    for (int i = 0; i < kMagnificationCount && working[size_t(i)].name[0]; ++i) {
        list->InsertItem(i, wxString::FromUTF8(Utf16ToUtf8(MagRecordText(working[size_t(i)].name, 32))));
        list->SetItem(i, 1, wxString::FromUTF8(MagFormatResolution(working[size_t(i)].resolution)));
    }
    UpdateButtons();
}

void CMagDlg::UpdateButtons() {
    const int rows = list->GetItemCount();
    const int selected = Selected();
    const bool any = CountMagnifications(working) > 0;
    auto enable = [this](int id, bool on) {
        // An id without a window is passed over.
        if (wxWindow* w = FindWindow(id)) w->Enable(on);
    };
    enable(1063, selected >= 0);
    enable(1101, selected >= 0);
    // Up needs a row above and Down a row below: with three rows and the first one selected, only
    // Down is enabled.
    enable(1097, rows >= 2 && selected > 0);
    enable(1111, rows >= 2 && selected >= 0 && selected < rows - 1);
    enable(1092, any);
    enable(1115, any);
}

void CMagDlg::EditSelected() {
    const int selected = Selected();
    if (selected < 0) return;
    // The edit dialog writes straight into working, so after OK only the two cells need refreshing
    // and the selection survives.
    CMagEditDlg edit(this, working, selected);
    if (edit.ShowModal() != wxID_OK) return;
    list->SetItem(selected, 0,
                  wxString::FromUTF8(Utf16ToUtf8(MagRecordText(working[size_t(selected)].name, 32))));
    list->SetItem(selected, 1, wxString::FromUTF8(MagFormatResolution(working[size_t(selected)].resolution)));
}

void CMagDlg::DeleteSelected() {
    const int selected = Selected();
    if (selected < 0 || !MagAsk(this, "ids_deleteitem")) return;
    const int count = CountMagnifications(working);
    // Later entries move up; the last one is cleared.
    for (int i = selected; i + 1 < count; ++i)
        working[size_t(i)] = working[size_t(i + 1)];
    // The freed slot must become empty because an empty name ends the table. Deleting A from A, B,
    // C first gives B, C, C, and this line removes the second C.
    working[size_t(count - 1)] = MagnificationRecord{};
    list->DeleteItem(selected);
    UpdateButtons();
}

// The step is -1 for up and 1 for down; a move past either end does nothing.
void CMagDlg::MoveSelected(int step) {
    const int selected = Selected();
    const int other = selected + step;
    if (selected < 0 || other < 0 || other >= CountMagnifications(working)) return;
    std::swap(working[size_t(selected)], working[size_t(other)]);
    FillList();
    // FillList dropped the selection, so the moved entry is selected at its new place and the
    // button can be pressed again for the next step.
    list->SetItemState(other, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    UpdateButtons();
}

void CMagDlg::ClearAll() {
    // Only the working copy is emptied, so Cancel in the main dialog still keeps the program's
    // table.
    if (!MagAsk(this, "ids_deleteallitem")) return;
    working.fill(MagnificationRecord{});
    FillList();
    if (wxWindow* w = FindWindow(1092)) w->Disable();
}

void CMagDlg::ExportTo(const std::string& path) const {
    // Writes the working copy with edits not yet confirmed by OK, and 0 as current index, since
    // the dialog keeps no index of its own.
    WriteMagnFile(working, 0, path);
}

void CMagDlg::ImportFrom(const std::string& path) {
    // The file's current index is not taken; a failed read leaves the working table empty.
    int index = -1;
    ReadMagnFile(working, index, path);
    FillList();
}

// After OK the program's table is already replaced. What remains is to fit the current index to
// it, save, and tell the hook, in that order, so the hook sees final values.
void RunMagnificationDialog(wxWindow* parent) {
    CMagDlg dialog(parent);
    if (dialog.ShowModal() != wxID_OK) return;
    const int count = CountMagnifications(MagnificationTable());
    int& index = CurrentMagnificationIndex();
    if (count > 0) {
        if (index < 0) index = -1;
        // The table may have become shorter: with index 4 and three entries left, the index
        // becomes 2. When no entry is left it stays as it is.
        if (index >= count) index = count - 1;
    }
    MagWriteUserFile();
    if (MagnificationChangedHook()) MagnificationChangedHook()(false);
}
