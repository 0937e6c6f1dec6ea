// DbColumnDlg.cpp - the column dialog, the checks of its default value and its value list.
#include "records/dbframe/DbColumnDlg.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/lingo/Lingo.h"
#include "records/database/DbValueFormats.h"
#include "records/dbframe/DbEnvironment.h"
#include "records/dbframe/DbValueDlg.h"

namespace {

constexpr int kDefaultDecimals = 2;
constexpr int kColumnEditWidth = 220;  // at 96 dots per inch

// Both sides are decoded from UTF-8 before the comparison, so letters beyond ASCII are matched
// without regard to case too, which a comparison byte by byte would not do.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return wxString::FromUTF8(a).IsSameAs(wxString::FromUTF8(b), false);
}

// Trim changes the string it is called on, hence the copy; blanks go from both ends, and a text of
// blanks alone comes back empty.
std::string TrimmedValue(const wxString& value) {
    wxString text = value;
    return text.Trim(true).Trim(false).utf8_string();
}

}  // namespace

// A type without a case of its own gets the text caption.
wxString DbColumnTypeCaption(DbColumnType type) {
    switch (type) {
        case DbType::kSmallInt:
            return DbText("ids_smallint");
        case DbType::kInt32:
            return DbText("ids_int32");
        case DbType::kBigInt:
            return DbText("ids_bigint");
        case DbType::kFloat:
            return DbText("ids_floatn");
        case DbType::kFixed:
            return DbText("ids_fixn");
        case DbType::kFile:
            return DbText("ids_file");
        case DbType::kTimestamp:
            return DbText("ids_timestamp");
        case DbType::kDate:
            return DbText("ids_date");
        case DbType::kBool:
            return DbText("ids_bool");
        default:
            return DbText("ids_text");
    }
}

// The dialog edits its own m_column, moved in from `column`; a negative `index` means a new
// column, otherwise it is the column's place in `columns`.
CDbColumnDlg::CDbColumnDlg(wxWindow* parent, const std::vector<DbColumn>& columns, int index, bool idEditable,
                           DbColumn column)
    : wxDialog(parent, wxID_ANY, "Column"),
      m_columns(columns),
      m_nIndex(index),
      m_bIdEditable(idEditable),
      m_column(std::move(column)) {
    const wxSize edit(FromDIP(kColumnEditWidth), -1);
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    const auto label = [&](const char* text) {
        grid->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
    };
    label("ID:");
    m_id = new wxTextCtrl(this, kIdEdit, wxString(), wxDefaultPosition, edit);
    grid->Add(m_id);
    // An empty first cell puts the hint below the edit field instead of under the label.
    grid->AddSpacer(0);
    grid->Add(
        new wxStaticText(this, wxID_ANY, "Alphabets (A~Z, a~z) or digits (0~9); cannot begin width digits."));
    label("Display name:");
    m_caption = new wxTextCtrl(this, kCaptionEdit, wxString(), wxDefaultPosition, edit);
    grid->Add(m_caption);
    label("Data type:");
    m_type = new wxChoice(this, kTypeList, wxDefaultPosition, edit);
    // The entries follow kDbColumnTypeOrder, so a selection number is also an index into that
    // array; SelectedType and the preselection below depend on it.
    for (DbColumnType type : kDbColumnTypeOrder)
        m_type->Append(DbColumnTypeCaption(type));
    m_type->SetSelection(0);
    auto* typeRow = new wxBoxSizer(wxHORIZONTAL);
    typeRow->Add(m_type, 1, wxRIGHT, 6);
    m_define = new wxButton(this, kDefineValues, "Define...");
    typeRow->Add(m_define);
    grid->Add(typeRow);
    label("Decimal places:");
    m_decimals = new wxSpinCtrl(this, kDecimalsEdit, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS, 0, kDbMaxDecimals, kDefaultDecimals);
    grid->Add(m_decimals);
    label("Default value:");
    m_default = new wxComboBox(this, kDefaultCombo, wxString(), wxDefaultPosition, edit);
    // This has to stay entry 0: selection 0 stands for the last input and is stored as "~".
    m_default->Append("[" + DbText("ids_lastinput") + "]");
    grid->Add(m_default);
    auto* layout = new wxBoxSizer(wxVERTICAL);
    layout->Add(grid, 0, wxALL, 8);
    m_index = new wxCheckBox(this, kIndexCheck, "Create index to speed up searches and sort");
    layout->Add(m_index, 0, wxALL, 8);
    layout->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(layout);

    if (m_nIndex >= 0) {
        m_id->ChangeValue(wxString::FromUTF8(m_column.id));
        // A caption equal to the id is left blank, and OnOK fills a blank one from the id. So with
        // id and caption both "size", changing the id to "width" makes the caption "width" as
        // well.
        if (m_column.caption != m_column.id) m_caption->ChangeValue(wxString::FromUTF8(m_column.caption));
        m_index->SetValue(m_column.indexed);
        for (size_t i = 0; i < std::size(kDbColumnTypeOrder); ++i) {
            if (kDbColumnTypeOrder[i] == m_column.type) m_type->SetSelection(int(i));
        }
        m_decimals->SetValue(m_column.decimals);
        if (IsEnumerableDbType(m_column.type)) {
            if (m_column.defaultText == "~") {
                m_default->SetSelection(0);
            } else {
                m_default->ChangeValue(wxString::FromUTF8(m_column.defaultText));
            }
        }
        // UpdateControls leaves these controls alone for fixed columns; without its matching test
        // the call below would enable some of them again.
        if (size_t(m_nIndex) < kDbFirstUserColumn) {
            // Only the display name of a fixed column can change.
            for (wxWindow* control :
                 std::initializer_list<wxWindow*>{m_id, m_type, m_default, m_index, m_decimals, m_define})
                control->Disable();
        } else if (!m_bIdEditable) {
            // UpdateControls never enables the id or the type, so this lock lasts while the dialog
            // is open.
            m_id->Disable();
            m_type->Disable();
        }
    }
    // Sets the first state by hand, since the handlers are bound only after the fields have been
    // filled.
    UpdateControls();
    m_type->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateControls(); });
    m_id->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateControls(); });
    m_caption->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateControls(); });
    m_define->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefineValues(); });
    // OnOK does not skip the event, so the dialog's own closing on OK does not run and a refused
    // entry keeps it open.
    Bind(wxEVT_BUTTON, &CDbColumnDlg::OnOK, this, wxID_OK);
}

// Works on copies, so cancelling the value dialog leaves the column's list as it was. An accepted
// list goes into m_column at once, before OnOK.
void CDbColumnDlg::OnDefineValues() {
    const DbColumnType type = SelectedType();
    if (!IsEnumerableDbType(type)) return;
    std::vector<std::string> values = SplitValueList(m_column.valueList);
    uint8_t enumOnly = m_column.enumOnly;
    CDbValueDlg dialog(this, type, values, enumOnly);
    if (dialog.ShowModal() != wxID_OK) return;
    m_column.valueList = JoinValueList(values);
    m_column.enumOnly = enumOnly;
}

DbColumnType CDbColumnDlg::SelectedType() const {
    const int selection = m_type->GetSelection();
    // With nothing selected the choice returns -1, which must not index the array.
    return selection < 0 ? DbType::kText : kDbColumnTypeOrder[selection];
}

void CDbColumnDlg::UpdateControls() {
    if (m_nIndex < 0 || size_t(m_nIndex) >= kDbFirstUserColumn) {
        const DbColumnType type = SelectedType();
        m_default->Enable(IsEnumerableDbType(type));
        m_define->Enable(IsEnumerableDbType(type));
        m_index->Enable(type != DbType::kFile);
        m_decimals->Enable(type == DbType::kFixed);
    }
    // The id is trimmed just as OnOK trims it, so the button judges the same text that would be
    // stored.
    if (wxWindow* ok = FindWindow(wxID_OK)) ok->Enable(IsValidDbIdentifier(TrimmedValue(m_id->GetValue())));
}

void CDbColumnDlg::Refuse(wxWindow* focus, const wxString& text) {
    wxMessageBox(text, GetTitle(), wxOK | wxICON_WARNING, this);
    focus->SetFocus();
}

// Every check comes before the first write, so a refusal here leaves m_column unchanged and the
// user can correct the entry and press OK again.
void CDbColumnDlg::OnOK(wxCommandEvent&) {
    const std::string id = TrimmedValue(m_id->GetValue());
    if (id.empty()) return;
    const bool fixed = m_nIndex >= 0 && size_t(m_nIndex) < kDbFirstUserColumn;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        // The edited column is not compared with itself; a new column's negative index matches no
        // `i`, so it is compared with all of them.
        if (int(i) != m_nIndex && SameIgnoringCase(m_columns[i].id, id))
            return Refuse(m_id, DbText("ids_errsameid"));
    }
    std::string caption = TrimmedValue(m_caption->GetValue());
    // The filled-in caption goes through the check below too: id "size" with a blank caption is
    // refused when another column is captioned "Size".
    if (caption.empty()) caption = id;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (int(i) != m_nIndex && SameIgnoringCase(m_columns[i].caption, caption))
            return Refuse(m_caption, DbText("ids_errsamename"));
    }
    if (!fixed) {
        const DbColumnType type = SelectedType();
        // Types that take no default keep "~" as well, as the last-input entry does; only other
        // entries are checked.
        std::string defaultText = "~";
        if (IsEnumerableDbType(type) && m_default->GetSelection() != 0) {
            defaultText = TrimmedValue(m_default->GetValue());
            if (const auto refusal =
                    CheckDbDefaultValue(type, defaultText, m_column.enumOnly, m_column.valueList)) {
                wxString text = DbText(refusal->key.c_str());
                // Only this message has places for the two limits; other refusals are shown as
                // they are.
                if (refusal->key == "ids_intminmax") {
                    text = wxString::Format(text, int(refusal->min), int(refusal->max));
                }
                return Refuse(m_default, text);
            }
        }
        m_column.type = type;
        if (type == DbType::kFixed) m_column.decimals = m_decimals->GetValue();
        // A list defined before the type was switched to one without value lists must not be
        // stored with it.
        if (!IsEnumerableDbType(type)) m_column.valueList.clear();
        m_column.defaultText = defaultText;
        // UpdateControls only disables the box for a file column and does not clear its tick, so
        // the type is tested again here.
        m_column.indexed = type != DbType::kFile && m_index->GetValue();
    }
    m_column.id = id;
    m_column.caption = caption;
    EndModal(wxID_OK);
}
