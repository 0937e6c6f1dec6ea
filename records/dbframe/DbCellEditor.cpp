// DbCellEditor.cpp - the in-place editors of the record list and the writing of their values.
#include "records/dbframe/DbCellEditor.h"

#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "records/database/DbCellUpdate.h"
#include "records/database/DbValueFormats.h"
#include "records/dbframe/DbEnvironment.h"
#include "records/dbframe/DbFrame.h"

namespace {

// The window of the rows: the list's lowest child (the header lies above it).
wxWindow* RowWindowOf(wxListCtrl* list) {
    wxWindow* rows = list;
    for (wxWindow* child : list->GetChildren())
        if (rows == list || child->GetPosition().y > rows->GetPosition().y) rows = child;
    return rows;
}

// The list column under a point of the window of the rows, -1 beside the columns.
int SubItemAt(wxListCtrl* list, wxWindow* rows, const wxPoint& point) {
    auto* scrolled = dynamic_cast<wxScrollHelper*>(rows);
    const int x = scrolled ? scrolled->CalcUnscrolledPosition(point).x : point.x;
    int right = 0;
    for (int column = 0; column < list->GetColumnCount(); ++column) {
        right += list->GetColumnWidth(column);
        if (x < right) return column;
    }
    return -1;
}

// A typed date or date-time as one moment, in the user's date format.
std::optional<OdbcTimestamp> ReadTypedDate(const std::string& text, DbColumnType type) {
    const std::vector<std::string> values = BuildFindDateValues(text, type, DbDateFormatSetting());
    if (values.size() != 1) return std::nullopt;
    OdbcTimestamp stamp;
    const int read = std::sscanf(values[0].c_str(), "%d-%d-%d %d:%d:%d", &stamp.year, &stamp.month,
                                 &stamp.day, &stamp.hour, &stamp.minute, &stamp.second);
    if (read < 3) return std::nullopt;
    return stamp;
}

// The moment the pickers show, the time of day from the time picker when there is one.
std::optional<OdbcTimestamp> PickedMoment(const wxDatePickerCtrl* date, const wxTimePickerCtrl* time) {
    const wxDateTime day = date->GetValue();
    if (!day.IsValid()) return std::nullopt;
    OdbcTimestamp stamp;
    stamp.year = day.GetYear();
    stamp.month = int(day.GetMonth()) + 1;
    stamp.day = day.GetDay();
    if (time) time->GetTime(&stamp.hour, &stamp.minute, &stamp.second);
    return stamp;
}

// Whether `window` is `ancestor` or lies inside it.
bool IsInside(const wxWindow* window, const wxWindow* ancestor) {
    for (; window; window = window->GetParent())
        if (window == ancestor) return true;
    return false;
}

}  // namespace

// While a cell is edited, a press of a mouse button on any window outside the list ends the edit with its
// value written. The focus alone does not tell: a value list's drop-down takes it for a window that is not
// ours, and when it closes the toolkit gives it back without telling, so a later click elsewhere would
// move the focus without a loss of it reported.
class CDbCellEditor::OutsideClicks : public wxEventFilter {
  public:
    explicit OutsideClicks(CDbCellEditor& editor) : m_editor(editor) { wxEvtHandler::AddFilter(this); }
    ~OutsideClicks() override { wxEvtHandler::RemoveFilter(this); }
    OutsideClicks(const OutsideClicks&) = delete;
    OutsideClicks& operator=(const OutsideClicks&) = delete;

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_LEFT_DOWN && type != wxEVT_RIGHT_DOWN && type != wxEVT_MIDDLE_DOWN)
            return Event_Skip;
        const auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (window && !IsInside(window, m_editor.m_list))
            m_editor.m_frame.CallAfter([editor = &m_editor] { editor->End(true); });
        return Event_Skip;
    }

  private:
    CDbCellEditor& m_editor;
};

CDbCellEditor::~CDbCellEditor() = default;

CDbCellEditor::CDbCellEditor(CDbFrame& frame) : m_frame(frame), m_list(frame.List()), m_rows(m_list) {
    // Which child holds the rows is known once the list has its size; both are listened to.
    for (wxWindow* child : m_list->GetChildren()) {
        child->Bind(wxEVT_LEFT_DOWN, &CDbCellEditor::OnLeftDown, this);
        child->Bind(wxEVT_LEFT_DCLICK, &CDbCellEditor::OnLeftDoubleClick, this);
        child->Bind(wxEVT_RIGHT_DOWN, &CDbCellEditor::OnRightDown, this);
    }
}

void CDbCellEditor::OnRightDown(wxMouseEvent& event) {
    event.Skip();
    m_rows = RowWindowOf(m_list);
    if (event.GetEventObject() != m_rows) return;
    int flags = 0;
    const long row = m_list->HitTest(event.GetPosition(), flags);
    const int subItem = SubItemAt(m_list, m_rows, event.GetPosition());
    if (row < 0 || subItem < 0) return;
    End(true);
    // The list selects the row first.
    m_frame.CallAfter([this, row, subItem] { m_frame.OnListRightClick(row, subItem); });
}

void CDbCellEditor::OnLeftDown(wxMouseEvent& event) {
    event.Skip();
    m_rows = RowWindowOf(m_list);
    if (event.GetEventObject() != m_rows) return;
    int flags = 0;
    const long row = m_list->HitTest(event.GetPosition(), flags);
    const long subItem = SubItemAt(m_list, m_rows, event.GetPosition());
    const CDb* db = DbConnection();
    if (!db || row < 0 || subItem < 0) return;
    if (row == m_nEditRow && subItem == m_nEditColumn) return;
    if (!IsEditableDbColumn(db->Columns(), m_frame.ColumnIndexOfSubItem(int(subItem)))) return;
    // The click opens the editor and leaves the selection as it is.
    event.Skip(false);
    End(true);
    Begin(row, int(subItem));
}

void CDbCellEditor::OnLeftDoubleClick(wxMouseEvent& event) {
    event.Skip();
    m_rows = RowWindowOf(m_list);
    if (event.GetEventObject() != m_rows) return;
    int flags = 0;
    const long row = m_list->HitTest(event.GetPosition(), flags);
    const long subItem = SubItemAt(m_list, m_rows, event.GetPosition());
    const CDb* db = DbConnection();
    if (!db || row < 0) return;
    const int index = m_frame.ColumnIndexOfSubItem(int(subItem));
    if (IsEditableDbColumn(db->Columns(), index)) return;
    if (index >= 0 && db->Columns()[size_t(index)].type == DbType::kFile) {
        m_frame.CallAfter([this, row, subItem] { m_frame.OpenCellFile(row, int(subItem)); });
        return;
    }
    m_frame.CallAfter([this, row] { m_frame.OpenRecordImages(row); });
}

void CDbCellEditor::Begin(long row, int subItem) {
    const CDb* db = DbConnection();
    const int index = m_frame.ColumnIndexOfSubItem(subItem);
    if (!db || !IsEditableDbColumn(db->Columns(), index)) return;
    const DbColumn& column = db->Columns()[size_t(index)];
    if (m_pEditor) m_pEditor->Destroy();
    m_outsideClicks.reset();
    ForgetEditor();
    m_nEditRow = row;
    m_nEditColumn = subItem;
    const wxString text = m_list->GetItemText(row, subItem);
    wxRect cell;
    m_list->GetSubItemRect(row, subItem, cell);
    // The rectangle is the list's; the editor lives in the window of the rows, below the header.
    cell.SetPosition(m_rows->ScreenToClient(m_list->ClientToScreen(cell.GetPosition())));
    const std::vector<std::string> list =
        IsEnumerableDbType(column.type) ? SplitValueList(column.valueList) : std::vector<std::string>();
    if (column.type == DbType::kTimestamp || column.type == DbType::kDate) {
        m_pEditor = MakeDateEditor(cell, text, column.type);
    } else if (column.type == DbType::kBool) {
        auto* choice = new wxChoice(m_rows, wxID_ANY, cell.GetPosition(), cell.GetSize());
        choice->Append(DbText("ids_true"));
        choice->Append(DbText("ids_false"));
        choice->SetStringSelection(text);
        choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_frame.CallAfter([this] { End(true); }); });
        m_pEditor = m_pChoice = choice;
    } else if (!list.empty()) {
        wxArrayString values;
        for (const std::string& value : list)
            values.Add(wxString::FromUTF8(value));
        auto* combo = new wxComboBox(m_rows, wxID_ANY, text, cell.GetPosition(), cell.GetSize(), values,
                                     wxTE_PROCESS_ENTER | (column.enumOnly ? wxCB_READONLY : 0));
        combo->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { m_frame.CallAfter([this] { End(true); }); });
        m_pEditor = m_pCombo = combo;
    } else {
        auto* edit =
            new wxTextCtrl(m_rows, wxID_ANY, text, cell.GetPosition(), cell.GetSize(), wxTE_PROCESS_ENTER);
        edit->SetInsertionPointEnd();
        edit->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { m_frame.CallAfter([this] { End(true); }); });
        m_pEditor = m_pText = edit;
    }
    m_pEditor->SetFont(m_list->GetFont());
    BindEditorKeys();
    BindLeaving(m_pEditor);
    m_outsideClicks = std::make_unique<OutsideClicks>(*this);
    if (m_pDate)
        m_pDate->SetFocus();
    else
        m_pEditor->SetFocus();
}

void CDbCellEditor::ForgetEditor() {
    m_pEditor = nullptr;
    m_pText = nullptr;
    m_pChoice = nullptr;
    m_pCombo = nullptr;
    m_pDate = nullptr;
    m_pTime = nullptr;
}

wxWindow* CDbCellEditor::MakeDateEditor(const wxRect& cell, const wxString& text, DbColumnType type) {
    auto* panel = new wxPanel(m_rows, wxID_ANY, cell.GetPosition(), cell.GetSize());
    // A text that is no date opens the editor on now.
    wxDateTime value = wxDateTime::Now();
    if (const auto stamp = ReadTypedDate(DbTrimmedText(text), type))
        value.Set(wxDateTime::wxDateTime_t(stamp->day), wxDateTime::Month(stamp->month - 1), stamp->year,
                  wxDateTime::wxDateTime_t(stamp->hour), wxDateTime::wxDateTime_t(stamp->minute),
                  wxDateTime::wxDateTime_t(stamp->second));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_pDate = new wxDatePickerCtrl(panel, wxID_ANY, value, wxDefaultPosition, wxDefaultSize,
                                   wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    row->Add(m_pDate, 1, wxEXPAND);
    if (type == DbType::kTimestamp) {
        m_pTime = new wxTimePickerCtrl(panel, wxID_ANY, value);
        row->Add(m_pTime, 1, wxEXPAND);
    }
    panel->SetSizer(row);
    // A narrow cell still shows the whole date and time.
    panel->SetSize(
        wxSize(std::max(cell.width, row->GetMinSize().x), std::max(cell.height, row->GetMinSize().y)));
    panel->Layout();
    return panel;
}

void CDbCellEditor::BindEditorKeys() {
    m_pEditor->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& key) {
        const int code = key.GetKeyCode();
        if (code == WXK_ESCAPE) {
            m_frame.CallAfter([this] { End(false); });
            return;
        }
        // The picker sees Enter as well, so that a typed date is taken before the edit ends.
        key.Skip();
        const bool enter = code == WXK_RETURN || code == WXK_NUMPAD_ENTER;
        if (enter && m_pDate) m_frame.CallAfter([this] { End(true); });
    });
}

void CDbCellEditor::BindLeaving(wxWindow* window) {
    window->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& focus) {
        focus.Skip();
        // Leaving for a window outside the list writes the value; where the focus went is known once
        // the change is over.
        m_frame.CallAfter([this] {
            wxWindow* next = wxWindow::FindFocus();
            if (!next) return;
            while (next && next != m_list)
                next = next->GetParent();
            if (!next) End(true);
        });
    });
    for (wxWindow* child : window->GetChildren())
        BindLeaving(child);
}

void CDbCellEditor::End(bool commit) {
    if (m_bEditEnding || !m_pEditor) return;
    m_bEditEnding = true;
    const CDb* db = DbConnection();
    const int index = m_frame.ColumnIndexOfSubItem(m_nEditColumn);
    if (commit && db && m_nEditRow >= 0 && IsEditableDbColumn(db->Columns(), index)) {
        const DbColumn& column = db->Columns()[size_t(index)];
        const wxString cellText = m_list->GetItemText(m_nEditRow, m_nEditColumn);
        DbInsertValue value;
        bool changed = false;
        if (m_pDate) {
            value.stamp = PickedMoment(m_pDate, m_pTime);
            changed = value.stamp && wxString::FromUTF8(FormatDbFieldText(column.type, std::nullopt,
                                                                          value.stamp, DbDecimalsSetting(),
                                                                          DbDateFormatSetting())) != cellText;
        } else if (m_pChoice) {
            value.flag = m_pChoice->GetSelection() == 0;
            changed = DbText(value.flag ? "ids_true" : "ids_false") != cellText;
        } else {
            value.text = DbTrimmedText(m_pCombo ? m_pCombo->GetValue() : m_pText->GetValue());
            changed = wxString::FromUTF8(value.text) != cellText;
        }
        std::string shown;
        if (changed && UpdateCell(m_nEditRow, m_nEditColumn, value, shown))
            m_list->SetItem(m_nEditRow, m_nEditColumn, wxString::FromUTF8(shown));
    }
    // The focus goes back to the list unless the user took it elsewhere, as a click outside the list does.
    wxWindow* focus = wxWindow::FindFocus();
    const bool keepFocus = !focus || IsInside(focus, m_pEditor);
    m_pEditor->Hide();
    m_outsideClicks.reset();
    wxWindow* editor = m_pEditor;
    ForgetEditor();
    editor->Destroy();
    m_nEditRow = -1;
    m_nEditColumn = -1;
    if (keepFocus) m_list->SetFocus();
    m_bEditEnding = false;
}

bool CDbCellEditor::UpdateCell(long row, int subItem, const DbInsertValue& value, std::string& shown) {
    CDb* db = DbConnection();
    const int index = m_frame.ColumnIndexOfSubItem(subItem);
    if (!db || index < int(kDbFirstUserColumn)) return false;
    const auto record = int64_t(m_list->GetItemData(row));
    DbValueRefusal refusal;
    const auto statement = BuildCellUpdate(db->Columns(), size_t(index), db->Kind(), value, record, refusal);
    if (!statement) {
        // The message comes after the edit has ended.
        const wxString text = wxString::FromUTF8(DbRefusalText(refusal));
        m_frame.CallAfter([this, text] {
            wxMessageBox(text, wxTheApp->GetAppDisplayName(), wxOK | wxICON_WARNING, &m_frame);
        });
        return false;
    }
    wxBusyCursor wait;
    if (auto error = db->Connection().Execute(*statement)) {
        m_frame.CallAfter([this, error = *error] { ReportDbError(error, &m_frame); });
        return false;
    }
    shown = ReadDbCellText(*db, size_t(index), record, DbDecimalsSetting(), DbDateFormatSetting())
                .value_or(value.text);
    return true;
}
