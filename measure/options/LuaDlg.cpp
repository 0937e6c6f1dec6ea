// LuaDlg.cpp - the Lua measurement dialog's controls, file browsing and OK checks.
#include "measure/options/LuaDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "measure/settings/SettingsLists.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/lingo/Utf.h"

namespace {

// Runs the dialog that collects a column, an object, a result kind and a script path for one Lua
// measurement. The combos are filled from LuaColumnChoices and LuaObjectChoices, and the vectors
// are kept so that a selected index leads back to its entry. Changes to the column or path update
// the OK button. OnOK passes the input to MakeLuaDefinition and closes the dialog only when that
// returns a definition, which the caller then finds in the definition member.
constexpr int kColumnCombo = 1152;
constexpr int kObjectCombo = 1147;
constexpr int kTypeCombo = 1143;
constexpr int kCodeEdit = 1041;
// The first entry of the object combo after point, three- and four-point angle: the line (type 5).
constexpr int kFirstObjectChoice = 3;

wxString ToWx(const std::u16string& text) {
    return wxString::FromUTF8(Utf16ToUtf8(text));
}

}  // namespace

// OnOK replaces the dialog's own handling of the button, so a refused definition leaves the dialog
// open.
wxBEGIN_EVENT_TABLE(CLuaDlg, wxDialog) EVT_CHOICE(kColumnCombo, CLuaDlg::OnColumnChanged)
    EVT_TEXT(kCodeEdit, CLuaDlg::OnCodeChanged) EVT_BUTTON(wxID_OK, CLuaDlg::OnOK) wxEND_EVENT_TABLE()

        CLuaDlg::CLuaDlg(wxWindow* parent, const std::list<LuaMeasureDef>& existing)
    : wxDialog(parent, IDD, "Custom"), existing_(existing) {
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    grid->AddGrowableCol(1);
    auto addRow = [&](const char* label, wxWindow* control) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 1, wxEXPAND);
    };
    column_ = new wxChoice(this, kColumnCombo);
    object_ = new wxChoice(this, kObjectCombo);
    type_ = new wxChoice(this, kTypeCombo);
    addRow("Column:", column_);
    addRow("Object:", object_);
    addRow("Type:", type_);
    auto* codeRow = new wxBoxSizer(wxHORIZONTAL);
    code_ = new wxTextCtrl(this, kCodeEdit);
    browse_ = new wxButton(this, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    codeRow->Add(code_, 1, wxEXPAND);
    codeRow->Add(browse_, 0, wxLEFT, 4);
    grid->Add(new wxStaticText(this, wxID_ANY, "Code:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(codeRow, 1, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    // The browse button has no fixed id for the event table, so it is bound through its pointer.
    browse_->Bind(wxEVT_BUTTON, &CLuaDlg::OnBrowse, this);
    // Called directly once the controls exist, because it fills them and reads them back in
    // UpdateOkButton.
    OnInitDialog();
}

void CLuaDlg::OnInitDialog() {
    lingo_dialog(this, "IDD_LUA");
    // The entries are appended in vector order, and the combo must stay unsorted for its index to
    // match columns_.
    columns_ = LuaColumnChoices();
    for (const LuaColumnChoice& choice : columns_)
        column_->Append(ToWx(choice.caption));
    // No column is chosen at the start, which keeps OK disabled until the user picks one.
    column_->SetSelection(wxNOT_FOUND);
    for (const std::u16string& caption : LuaResultKindCaptions())
        type_->Append(ToWx(caption));
    type_->SetSelection(0);
    objects_ = LuaObjectChoices();
    for (const LuaObjectChoice& choice : objects_)
        object_->Append(ToWx(choice.caption));
    // This relies on the order of the selectable types, which come first in LuaObjectChoices.
    object_->SetSelection(kFirstObjectChoice);
    // Selecting an entry from code sends no choice event, so the button has to be updated by hand.
    UpdateOkButton();
}

// Picking a column replaces the result kind, even one the user had set before; the kind can still
// be changed afterwards.
void CLuaDlg::OnColumnChanged(wxCommandEvent&) {
    const int index = column_->GetSelection();
    if (index >= 0 && size_t(index) < columns_.size())
        type_->SetSelection(ResultKindForColumn(columns_[index]));
    UpdateOkButton();
}

void CLuaDlg::OnCodeChanged(wxCommandEvent&) {
    UpdateOkButton();
}

void CLuaDlg::OnBrowse(wxCommandEvent&) {
    const wxString filter = "Lua Files|*.lua|" + ToWx(LocalisedText("ids_allfiles")) + "|*.*";
    wxFileDialog dialog(this, wxEmptyString, wxEmptyString, ".lua", filter, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // Cancelling keeps the typed path. SetValue sends a text event, so OnCodeChanged updates the
    // OK button.
    if (dialog.ShowModal() == wxID_OK) code_->SetValue(dialog.GetPath());
}

// UpdateOkButton and OnOK share this, so a path made only of spaces counts as missing in both.
std::string CLuaDlg::TrimmedPath() const {
    wxString path = code_->GetValue();
    path.Trim(true).Trim(false);
    return path.utf8_string();
}

void CLuaDlg::UpdateOkButton() {
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable(column_->GetSelection() >= 0 && !TrimmedPath().empty());
}

void CLuaDlg::OnOK(wxCommandEvent&) {
    // Cleared first, so that a refused attempt does not leave an earlier result behind.
    definition = LuaMeasureDef();
    const int column = column_->GetSelection();
    const int object = object_->GetSelection();
    LuaDefinitionInput input;
    // The pointers lead into columns_ and objects_ and serve only for the call below. An index
    // without an entry becomes null, which MakeLuaDefinition refuses for the column and accepts
    // for the object.
    input.column = column >= 0 && size_t(column) < columns_.size() ? &columns_[column] : nullptr;
    input.object = object >= 0 && size_t(object) < objects_.size() ? &objects_[object] : nullptr;
    // No selection is -1, which would become 255 in the cast; it is raised to 0, the first kind.
    input.kind = uint8_t(std::max(type_->GetSelection(), 0));
    input.path = TrimmedPath();
    auto result = MakeLuaDefinition(input, existing_);
    if (const auto* refusal = std::get_if<LuaDefinitionRefusal>(&result)) {
        // A syntax error or duplicate bindings name no field, so the focus then stays where it
        // was.
        if (refusal->focus == LuaDefinitionRefusal::Column) column_->SetFocus();
        if (refusal->focus == LuaDefinitionRefusal::Code) code_->SetFocus();
        ShowInformation(refusal->message);
        return;
    }
    definition = std::get<LuaMeasureDef>(result);
    // EndDialog passes the code on only for a modal dialog and otherwise just hides the window, so
    // the return code is set here as well.
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}

void CLuaDlg::ShowInformation(const std::u16string& text) {
    wxMessageBox(ToWx(text), GetTitle(), wxOK | wxICON_INFORMATION, this);
}
