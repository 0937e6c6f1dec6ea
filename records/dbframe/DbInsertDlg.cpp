// DbInsertDlg.cpp - the insert dialog's items, their first values and the checks on OK.
#include "records/dbframe/DbInsertDlg.h"

#include <wx/msgdlg.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/props.h>
#include <wx/sizer.h>

#include <filesystem>

#include "records/database/DbValueFormats.h"
#include "records/dbframe/DbEnvironment.h"

namespace {

// Shows one property grid item per user column and turns the entries into the values of a new
// record. AddItem picks the kind of item and its first value from the column's type, default and
// value list. OnOK checks the items in order and stops at the first bad one with the dialog still
// open; once all pass, it saves the inputs to remember and closes. m_items[j] and m_values[j] both
// belong to m_columns[kDbFirstUserColumn + j], so every user column needs exactly one item, added
// in column order.
constexpr int kGridWidth = 420, kGridHeight = 300;  // at 96 dots per inch
// The name column takes this share (in percent) of the grid's width.
constexpr int kNameColumnPercent = 30;
constexpr const char* kLastInputs = "DbDef";
// A default of "~" means: the value entered last time.
constexpr const char* kLastInputDefault = "~";

// Date and date-time formats of the editors by date option; options above 6 use the last row.
constexpr const char* kDateEditFormats[][2] = {
    {"%Y-%m-%d", "%Y-%m-%d %H:%M:%S"}, {"%Y/%m/%d", "%Y/%m/%d %H:%M:%S"}, {"%y-%m-%d", "%y-%m-%d %H:%M:%S"},
    {"%y/%m/%d", "%y/%m/%d %H:%M:%S"}, {"%m/%d/%Y", "%m/%d/%Y %H:%M:%S"}, {"%m/%d/%y", "%m/%d/%y %H:%M:%S"},
    {"%Y.%m.%d", "%Y.%m.%d %H:%M:%S"}, {"%y.%m.%d", "%y.%m.%d %H:%M:%S"}};
constexpr int kLastDateEditFormat = 7;

// A date and time typed in the item's edit format; the toolkit's own item reads only the locale's.
class DateTimeTextProperty : public wxDateProperty {
  public:
    using wxDateProperty::wxDateProperty;
    // The whole text has to match the format: with %Y-%m-%d %H:%M:%S, "2024-05-01 10:20:30x"
    // parses but leaves the x over and is refused. On false the variant is left unchanged.
    bool StringToValue(wxVariant& variant, const wxString& text, int) const override {
        wxDateTime time;
        wxString::const_iterator end;
        if (!time.ParseFormat(text, GetFormat(), &end) || end != text.end()) return false;
        variant = time;
        return true;
    }
};

// Last inputs are kept by column id, so they survive a change of caption or order. Without a
// profile the text is empty.
std::string LastInput(const DbColumn& column) {
    const DbProfile* profile = GetDbEnvironment().profile;
    return profile ? profile->GetString(kLastInputs, column.id, "") : std::string();
}

// The text a column starts with: its default, or the last input where the default says so.
std::string StartText(const DbColumn& column) {
    return column.defaultText == kLastInputDefault ? LastInput(column) : column.defaultText;
}

}  // namespace

wxString DbDateEditFormat(int dateFormat, bool withTime) {
    // Negative options use the last row too, so the index stays inside the table: 7, 8 and -1 all
    // give the %y.%m.%d formats.
    const int row = dateFormat < 0 || dateFormat > kLastDateEditFormat ? kLastDateEditFormat : dateFormat;
    return kDateEditFormats[row][withTime ? 1 : 0];
}

// Only a reference to the columns is kept, so the caller's vector has to outlive the dialog and
// stay unchanged while it is open.
CDbInserDlg::CDbInserDlg(wxWindow* parent, const std::vector<DbColumn>& columns)
    : wxDialog(parent, wxID_ANY, "Insert into database", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_columns(columns) {
    m_wndGrid = new wxPropertyGrid(this, kGrid, wxDefaultPosition, FromDIP(wxSize(kGridWidth, kGridHeight)),
                                   wxPG_DEFAULT_STYLE | wxPG_BOLD_MODIFIED);
    // These two labels are global to the toolkit, so they apply to every property grid in the
    // program and not only to this one.
    wxPGGlobalVars->m_boolChoices[0] = DbText("ids_false");
    wxPGGlobalVars->m_boolChoices[1] = DbText("ids_true");
    // The columns before kDbFirstUserColumn get no item; OnOK and RememberInputs add the same
    // offset to find their column again.
    for (size_t i = kDbFirstUserColumn; i < m_columns.size(); ++i)
        AddItem(m_columns[i], i);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_wndGrid, 1, wxEXPAND | wxALL, FromDIP(8));
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_CENTER | wxBOTTOM, FromDIP(8));
    SetSizerAndFit(sizer);
    // Set after the fit, when the grid has its real width: a client width of 400 puts the splitter
    // at 120.
    m_wndGrid->SetSplitterPosition(m_wndGrid->GetClientSize().x * kNameColumnPercent / 100);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        // Skip lets the dialog lay out its children first. The splitter is moved afterwards, since
        // the grid still has its old width while this event is handled.
        CallAfter([this] {
            m_wndGrid->SetSplitterPosition(m_wndGrid->GetClientSize().x * kNameColumnPercent / 100);
        });
    });
    Bind(wxEVT_BUTTON, &CDbInserDlg::OnOK, this, wxID_OK);
}

void CDbInserDlg::AddItem(const DbColumn& column, size_t index) {
    const wxString caption = wxString::FromUTF8(column.caption);
    // Built from the index, the name stays unique in the grid even if two columns share a caption.
    const wxString name = wxString::Format("c%zu", index);
    wxPGProperty* item = nullptr;
    if (column.type == DbType::kTimestamp || column.type == DbType::kDate) {
        // Now, in whole seconds.
        wxDateTime now = wxDateTime::Now();
        now.SetMillisecond(0);
        // The toolkit's date picker holds no time of day: a date and time is typed in the edit format.
        if (column.type == DbType::kTimestamp) {
            item = new DateTimeTextProperty(caption, name, now);
            // Replaces the date picker that a date property would otherwise open, so that the
            // typed text goes through StringToValue.
            item->SetEditor(wxPGEditor_TextCtrl);
        } else {
            item = new wxDateProperty(caption, name, now);
        }
        item->SetAttribute(wxPG_DATE_FORMAT,
                           DbDateEditFormat(DbDateFormatSetting(), column.type == DbType::kTimestamp));
    } else if (column.type == DbType::kBool) {
        // Any text but "0" starts as true, and so does an empty one, such as a last input not yet
        // stored. RememberInputs writes "1" or "0" to match.
        item = new wxBoolProperty(caption, name, StartText(column) != "0");
        item->SetAttribute(wxPG_BOOL_USE_CHECKBOX, true);
    } else if (column.type == DbType::kFile) {
        item = new wxFileProperty(caption, name, wxString());
    } else {
        std::string text = StartText(column);
        // A value list counts only for types that allow one; for the others the list is empty and
        // a plain text item follows.
        const std::vector<std::string> list =
            IsEnumerableDbType(column.type) ? SplitValueList(column.valueList) : std::vector<std::string>();
        if (list.empty()) {
            item = new wxStringProperty(caption, name, wxString::FromUTF8(text));
        } else {
            wxArrayString choices;
            for (const std::string& value : list)
                choices.Add(wxString::FromUTF8(value));
            if (column.enumOnly) {
                const int at = choices.Index(wxString::FromUTF8(text));
                // A fixed list has to start on one of its choices, so a start text that isn't
                // among them selects the first.
                item = new wxEnumProperty(caption, name, choices, wxArrayInt(), at == wxNOT_FOUND ? 0 : at);
            } else {
                // Here the list is only a suggestion: the start text is kept even if it isn't
                // listed, and other text can be typed.
                item = new wxEditEnumProperty(caption, name, choices, wxArrayInt(), wxString::FromUTF8(text));
            }
        }
    }
    // The grid takes ownership of the item; m_items only points to it and must not delete it.
    m_wndGrid->Append(item);
    m_items.push_back(item);
}

void CDbInserDlg::Refuse(wxPGProperty* item, const wxString& text) {
    m_wndGrid->SelectProperty(item, false);
    wxMessageBox(text, wxTheApp->GetAppDisplayName(), wxOK | wxICON_WARNING, this);
}

// Checks every item and fills m_values. Each early return leaves the dialog open with m_values
// partly filled, so the values are complete only after wxID_OK.
void CDbInserDlg::OnOK(wxCommandEvent&) {
    // Text still being typed lives in the open editor, and without this step the item would give
    // its former value.
    m_wndGrid->CommitChangesFromEditor();
    // An earlier OK that was refused may have left values behind, which would shift all the later
    // ones.
    m_values.clear();
    for (size_t j = 0; j < m_items.size(); ++j) {
        const DbColumn& column = m_columns[kDbFirstUserColumn + j];
        wxPGProperty* item = m_items[j];
        DbInsertValue value;
        if (column.type == DbType::kBool) {
            value.flag = item->GetValue().GetBool();
        } else if (column.type == DbType::kTimestamp || column.type == DbType::kDate) {
            const wxDateTime time = item->GetValue().GetDateTime();
            if (time.IsValid()) {
                const wxDateTime::Tm tm = time.GetTm();
                // The toolkit counts months from 0, hence the + 1: January is 0 there and 1 in the
                // timestamp. An invalid date skips this and leaves the stamp as it was
                // constructed.
                value.stamp = OdbcTimestamp{tm.year, int(tm.mon) + 1, tm.mday, tm.hour, tm.min, tm.sec};
            }
        } else if (column.type == DbType::kFile) {
            value.text = DbTrimmedText(item->GetValueAsString());
            // A file larger than the database takes is refused by its size, before it is read.
            std::error_code unknown;
            // The error code overload reports a failure in `unknown` instead of throwing. In that
            // case the size means nothing, so the size check is skipped and loading the file
            // decides.
            const uintmax_t size = value.text.empty() ? 0 : std::filesystem::file_size(value.text, unknown);
            if (auto tooLarge = g_pDb && !unknown ? g_pDb->CheckFileSize(size) : std::nullopt) {
                Refuse(item, wxString::FromUTF8(tooLarge->text));
                return;
            }
            // A file that cannot be read keeps the dialog open.
            if (!value.text.empty() && !LoadDbImageFile(value.text, value.file)) {
                m_wndGrid->SelectProperty(item, false);
                return;
            }
        } else {
            // For a list item this is the text of the choice and not its index, so lists and plain
            // text are checked alike.
            value.text = DbTrimmedText(item->GetValueAsString());
            if (IsRealDbType(column.type)) {
                // An empty entry counts as zero and is stored as text that reads as a real number.
                if (value.text.empty()) {
                    value.text = "0.0";
                } else if (!ParseWholeReal(value.text)) {
                    Refuse(item, DbText("ids_inputv"));
                    return;
                }
            } else if (IsIntegerDbType(column.type)) {
                // An empty entry is checked as 0 but keeps its empty text until the range test has
                // passed; only then does it become "0". Text that isn't wholly an integer gives no
                // number and is refused.
                const auto number =
                    value.text.empty() ? std::optional<int64_t>(0) : ParseWholeInteger(value.text);
                if (!number) {
                    Refuse(item, DbText("ids_integerinvalid"));
                    return;
                }
                if (!CheckDbIntegerRange(column.type, *number)) {
                    const DbIntegerRange range = *DbIntegerRangeOf(column.type);
                    Refuse(item, wxString::Format(DbText("ids_intminmax"), int(range.min), int(range.max)));
                    return;
                }
                if (value.text.empty()) value.text = "0";
            }
        }
        m_values.push_back(std::move(value));
    }
    // Runs only once every item has passed, so a refused entry never becomes a remembered one.
    RememberInputs();
    EndModal(wxID_OK);
}

// Saves the checked values rather than the typed text, so an integer left empty is remembered as
// "0".
void CDbInserDlg::RememberInputs() {
    DbProfile* profile = GetDbEnvironment().profile;
    if (!profile) return;
    for (size_t j = 0; j < m_values.size(); ++j) {
        const DbColumn& column = m_columns[kDbFirstUserColumn + j];
        // Columns with a fixed default start from it each time and have nothing to remember.
        if (column.defaultText != kLastInputDefault) continue;
        if (column.type == DbType::kBool) {
            profile->WriteString(kLastInputs, column.id, m_values[j].flag ? "1" : "0");
        } else if (column.type != DbType::kTimestamp && column.type != DbType::kDate &&
                   column.type != DbType::kFile) {
            profile->WriteString(kLastInputs, column.id, m_values[j].text);
        }
    }
}
