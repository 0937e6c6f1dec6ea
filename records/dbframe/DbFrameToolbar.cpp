// DbFrameToolbar.cpp - the database window's toolbar: paging, go to page, the find box with its
// history, options, the time filter, the total and page panes; F5 refreshes the records.
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dateevt.h>

#include <algorithm>
#include <optional>

#include "commands/CommandNames.h"
#include "records/dbframe/DbEnvironment.h"
#include "records/dbframe/DbFrame.h"
#include "records/dbframe/DbOptionDlg.h"

namespace {

// Builds the database window's two toolbars and turns their input into page moves and new queries.
// MakeToolBar creates the controls that BindCommands then attaches handlers to, so it has to run
// first. Page commands pass through MovePage or OnGoToPage to GoToPage, which sets m_nPage and
// fills the list. Find and time changes are compared with the state in force and call Requery only
// when they differ. SaveFrameState hands the time filter to the next window through a static and
// writes the find history to the profile, where MakeToolBar reads it back.
constexpr int kPageNumberWidth = 64;  // at 96 dots per inch
constexpr int kFindColumnWidth = 128;
constexpr int kFindTextWidth = 192;
constexpr size_t kFindHistorySize = 10;
constexpr const char* kIsoDateTime = "%Y-%m-%d %H:%M:%S";
constexpr const char* kFindColumnValue = "Findid";
constexpr const char* kFindHistoryValue = "Findstr%zu";
// The last second of a day, where the time filter ends by default.
constexpr int kDayEndHour = 23, kDayEndMinute = 59, kDayEndSecond = 59;

// The types the find box can search.
bool IsSearchableDbType(DbColumnType type) {
    switch (type) {
        case DbType::kBigInt:
        case DbType::kInt32:
        case DbType::kText:
        case DbType::kFixed:
        case DbType::kSmallInt:
        case DbType::kFloat:
        case DbType::kTimestamp:
        case DbType::kDate:
            return true;
        default:
            return false;
    }
}

// The time filter of the last database window, for the next one while the program runs.
std::optional<std::pair<wxDateTime, wxDateTime>>& LastTimeFilter() {
    // Empty until SaveFrameState first stores a range, which is how MakeToolBar knows to fall back
    // to today.
    static std::optional<std::pair<wxDateTime, wxDateTime>> filter;
    return filter;
}

// Joins the day of one picker with the time of day of the other. An invalid date is returned
// before the time is set on it, and GetTimeRange turns it into an empty string.
wxDateTime Combined(const wxDatePickerCtrl* date, const wxTimePickerCtrl* time) {
    wxDateTime value = date->GetValue();
    if (!value.IsValid()) return value;
    int hour = 0, minute = 0, second = 0;
    time->GetTime(&hour, &minute, &second);
    value.SetHour(wxDateTime::wxDateTime_t(hour));
    value.SetMinute(wxDateTime::wxDateTime_t(minute));
    value.SetSecond(wxDateTime::wxDateTime_t(second));
    return value;
}

}  // namespace

void CDbFrame::MakeToolBar() {
    // With wxTB_HORZ_TEXT a label stands beside its icon. The paging and options tools pass an
    // empty label and so show the icon alone, while go to page and find show their text.
    m_wndToolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxTB_HORIZONTAL | wxTB_FLAT | wxTB_HORZ_TEXT | wxTB_NODIVIDER);
    wxToolBar* bar = m_wndToolBar;
    const wxSize icon = FromDIP(wxSize(16, 16));
    const auto art = [&](const wxArtID& id) {
        return wxArtProvider::GetBitmapBundle(id, wxART_TOOLBAR, icon);
    };
    bar->AddTool(kCmdDbFirstPage, wxString(), art(wxART_GOTO_FIRST), DbText("ids_firp"));
    bar->AddTool(kCmdDbPreviousPage, wxString(), art(wxART_GO_BACK), DbText("ids_prevp"));
    bar->AddTool(kCmdDbNextPage, wxString(), art(wxART_GO_FORWARD), DbText("ids_nextp"));
    bar->AddTool(kCmdDbLastPage, wxString(), art(wxART_GOTO_LAST), DbText("ids_lasp"));
    bar->AddSeparator();
    bar->AddTool(kCmdDbGoToPage, DbText("ids_goto"), art(wxART_GO_DOWN), DbText("ids_goto"));
    m_pageNumber = new wxTextCtrl(bar, kCmdDbPageNumber, wxString(), wxDefaultPosition,
                                  FromDIP(wxSize(kPageNumberWidth, -1)), wxTE_PROCESS_ENTER);
    m_pageNumber->SetToolTip(DbText("ids_goto"));
    bar->AddControl(m_pageNumber);
    bar->AddSeparator();
    bar->AddTool(kCmdDbFind, DbText("ids_find"), art(wxART_FIND), DbText("ids_find"));
    m_findColumn =
        new wxChoice(bar, kCmdDbFindColumn, wxDefaultPosition, FromDIP(wxSize(kFindColumnWidth, -1)));
    m_findColumn->SetToolTip(DbText("ids_find"));
    bar->AddControl(m_findColumn);
    m_findText = new wxComboBox(bar, kCmdDbFindText, wxString(), wxDefaultPosition,
                                FromDIP(wxSize(kFindTextWidth, -1)), 0, nullptr, wxTE_PROCESS_ENTER);
    m_findText->SetToolTip(DbText("ids_find"));
    // The history, newest first.
    if (const DbProfile* profile = GetDbEnvironment().profile) {
        // Reads Findstr0 to Findstr9, the order in which SaveFrameState writes them. An empty
        // entry is skipped rather than ending the loop, so a gap doesn't hide the entries after
        // it.
        for (size_t n = 0; n < kFindHistorySize; ++n) {
            const std::string text =
                profile->GetString("Db", wxString::Format(kFindHistoryValue, n).utf8_string(), "");
            if (!text.empty()) m_findText->Append(wxString::FromUTF8(text));
        }
    }
    bar->AddControl(m_findText);
    bar->AddSeparator();
    bar->AddTool(kCmdOptions, wxString(), art(wxART_HELP_SETTINGS), DbText("ids_options"));
    // Realize lays out the tools and controls added so far, so it comes after the last AddControl
    // of this bar.
    bar->Realize();
    // The time filter and the panes take a second row, so that a narrow window still shows them.
    m_timeBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    bar = m_timeBar;
    bar->AddControl(new wxStaticText(bar, kCmdDbTimeLabel, DbText("ids_timer") + ":"));
    // The date and time pickers of one bound share a command id, so an id alone can't tell them
    // apart. BindCommands therefore binds to the controls themselves.
    m_fromDate = new wxDatePickerCtrl(bar, kCmdDbTimeFrom);
    m_fromTime = new wxTimePickerCtrl(bar, kCmdDbTimeFrom);
    m_toDate = new wxDatePickerCtrl(bar, kCmdDbTimeTo);
    m_toTime = new wxTimePickerCtrl(bar, kCmdDbTimeTo);
    for (wxControl* picker : std::initializer_list<wxControl*>{m_fromDate, m_fromTime, m_toDate, m_toTime}) {
        picker->SetToolTip(DbText("ids_timer"));
        bar->AddControl(picker);
    }
    // The records of today, or the filter of the last window.
    wxDateTime from = wxDateTime::Today();
    wxDateTime to =
        wxDateTime::Today().SetHour(kDayEndHour).SetMinute(kDayEndMinute).SetSecond(kDayEndSecond);
    // The stored pair replaces both defaults together; without one the range stays 00:00:00 to
    // 23:59:59 of today.
    if (LastTimeFilter()) std::tie(from, to) = *LastTimeFilter();
    // Both pickers of a bound get the same value; one shows its date and the other its time of
    // day, and Combined joins them again.
    m_fromDate->SetValue(from);
    m_fromTime->SetValue(from);
    m_toDate->SetValue(to);
    m_toTime->SetValue(to);
    bar->AddSeparator();
    m_totalPane = new wxStaticText(bar, wxID_ANY, wxString());
    m_pagePane = new wxStaticText(bar, wxID_ANY, wxString());
    bar->AddControl(m_totalPane);
    bar->AddSeparator();
    bar->AddControl(m_pagePane);
    bar->Realize();
}

void CDbFrame::BindCommands() {
    // m_nPage counts from 0, so the first page disables both backward tools.
    const auto pageBack = [this](wxUpdateUIEvent& e) { e.Enable(m_recordset.IsOpen() && m_nPage > 0); };
    const auto pageForward = [this](wxUpdateUIEvent& e) {
        // With 4 pages the last has index 3, and 3 + 1 < 4 is false, so the forward tools go grey
        // there.
        e.Enable(m_recordset.IsOpen() && m_nPage + 1 < m_recordset.PageCount(RowsPerPage()));
    };
    BindRecordCommands();
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { MovePage(0); }, kCmdDbFirstPage);
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { MovePage(m_nPage - 1); }, kCmdDbPreviousPage);
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { MovePage(m_nPage + 1); }, kCmdDbNextPage);
    // With no pages this asks for page -1, which MovePage turns away.
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { MovePage(m_recordset.PageCount(RowsPerPage()) - 1); },
        kCmdDbLastPage);
    Bind(wxEVT_UPDATE_UI, pageBack, kCmdDbFirstPage);
    Bind(wxEVT_UPDATE_UI, pageBack, kCmdDbPreviousPage);
    Bind(wxEVT_UPDATE_UI, pageForward, kCmdDbNextPage);
    Bind(wxEVT_UPDATE_UI, pageForward, kCmdDbLastPage);
    // The options may open the window anew, so their dialog belongs to the main window.
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { OnDbOptions(GetMDIParent()); }, kCmdOptions);
    // F5 reads the records again, staying on the page shown.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CallAfter([this] { Requery(true); }); }, kCmdBrowseRefresh);
    // An accelerator arrives as a menu event carrying its command id, which is why the refresh
    // handler above is bound to wxEVT_MENU although no menu is built here.
    wxAcceleratorEntry refresh(wxACCEL_NORMAL, WXK_F5, kCmdBrowseRefresh);
    SetAcceleratorTable(wxAcceleratorTable(1, &refresh));
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { OnGoToPage(); }, kCmdDbGoToPage);
    m_pageNumber->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnGoToPage(); });
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { OnFind(); }, kCmdDbFind);
    // Choosing another column searches at once with the text already in the box, as picking a
    // history entry does with the current column.
    m_findColumn->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnFind(); });
    m_findText->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnFind(); });
    m_findText->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnFind(); });
    m_fromDate->Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent&) { OnTimeRange(); });
    m_toDate->Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent&) { OnTimeRange(); });
    m_fromTime->Bind(wxEVT_TIME_CHANGED, [this](wxDateEvent&) { OnTimeRange(); });
    m_toTime->Bind(wxEVT_TIME_CHANGED, [this](wxDateEvent&) { OnTimeRange(); });
}

// Lists the visible, searchable columns in the find choice and selects one. It can be called again
// to refill the list, and then keeps the selected position where that still exists.
void CDbFrame::FillFindColumns() {
    const CDb* db = DbConnection();
    if (!db || !m_findColumn) return;
    // Read before Clear, which drops the selection.
    const int selected = m_findColumn->GetSelection();
    m_findColumn->Clear();
    const auto& columns = db->Columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        const DbColumn& column = columns[i];
        if (!column.visible || column.id == "CIMAGE" || !IsSearchableDbType(column.type)) continue;
        // Each entry carries its index into Columns(), since skipped columns make the two
        // positions differ: if column 1 of 0, 1, 2 is hidden, entry 1 holds index 2. The number is
        // stored in the pointer itself and nothing is allocated, so index 0 is a null pointer and
        // still valid. The list has to be refilled when the order of the columns changes.
        m_findColumn->Append(wxString::FromUTF8(column.caption), reinterpret_cast<void*>(i));
    }
    if (m_findColumn->IsEmpty()) return;
    if (selected != wxNOT_FOUND && selected < int(m_findColumn->GetCount())) {
        m_findColumn->SetSelection(selected);
        return;
    }
    // At creation: the remembered column (by its id), else the first one.
    const DbProfile* profile = GetDbEnvironment().profile;
    const std::string remembered = profile ? profile->GetString("Db", kFindColumnValue, "") : std::string();
    int choice = 0;
    for (unsigned k = 0; k < m_findColumn->GetCount(); ++k) {
        const auto index = reinterpret_cast<size_t>(m_findColumn->GetClientData(k));
        // Ids are compared without regard to case. If nothing is remembered or the column is no
        // longer listed, choice stays 0.
        if (wxString::FromUTF8(columns[index].id).IsSameAs(wxString::FromUTF8(remembered), false))
            choice = int(k);
    }
    m_findColumn->SetSelection(choice);
    // Recorded here so that OnFind doesn't take the preselected column for a change.
    m_strFindColumn = columns[reinterpret_cast<size_t>(m_findColumn->GetClientData(unsigned(choice)))].id;
}

// Runs the search for the chosen column and text. The find button, Enter, a history entry and a
// column choice all end here, so repeated calls with unchanged input have to be cheap.
void CDbFrame::OnFind() {
    const CDb* db = DbConnection();
    const int selected = m_findColumn->GetSelection();
    if (!db || selected == wxNOT_FOUND) return;
    const DbColumn& column =
        db->Columns()[reinterpret_cast<size_t>(m_findColumn->GetClientData(unsigned(selected)))];
    wxString typed = m_findText->GetValue();
    // Trims both ends, so a text differing only in outer blanks makes no second history entry.
    typed.Trim(true).Trim(false);
    // A new text goes to the top of the history, which keeps ten.
    if (!typed.empty() && m_findText->FindString(typed, true) == wxNOT_FOUND) {
        m_findText->Insert(typed, 0);
        // Entries are dropped from the end, where the oldest stand: an eleventh text pushes out
        // the one at index 10.
        while (m_findText->GetCount() > kFindHistorySize)
            m_findText->Delete(m_findText->GetCount() - 1);
        // Puts the trimmed text into the edit field after the list has changed, without sending a
        // text event.
        m_findText->ChangeValue(typed);
    }
    // The comparison below uses the prepared text and its escape flag, not the typed text, because
    // these are what m_strFindText and m_bLikeEscape hold.
    const DbFind find =
        PrepareFindText(column.id, typed.utf8_string(), column.type == DbType::kText, DbSqlLikeSetting());
    if (column.id == m_strFindColumn && find.text == m_strFindText && find.likeEscape == m_bLikeEscape)
        return;
    m_strFindColumn = column.id;
    if (DbProfile* profile = GetDbEnvironment().profile)
        profile->WriteString("Db", kFindColumnValue, column.id);
    // With no search before and none now, another column can't change the records found. The
    // choice is still remembered above, but no query is made.
    if (m_strFindText.empty() && find.text.empty()) return;
    const DbFind before{m_strFindColumn, m_strFindText, m_bLikeEscape};
    // Requery receives only a flag, so the new search has to be in the members before the call.
    m_bLikeEscape = find.likeEscape;
    m_strFindText = find.text;
    // A refused text is forgotten, so that the list and the next finds go on without it.
    if (!Requery(false)) {
        m_strFindText = before.text;
        m_bLikeEscape = before.likeEscape;
    }
}

// Gives both bounds as ISO text, or an empty string for a bound without a valid date.
void CDbFrame::GetTimeRange(std::string& from, std::string& to) const {
    const wxDateTime start = Combined(m_fromDate, m_fromTime);
    wxDateTime end = Combined(m_toDate, m_toTime);
    // An end at the last second of a day becomes the next midnight, so the range reaches the day's
    // full end: 2024-05-01 23:59:59 turns into 2024-05-02 00:00:00. Other end times are kept as
    // picked.
    if (end.IsValid() && end.GetHour() == kDayEndHour && end.GetMinute() == kDayEndMinute &&
        end.GetSecond() == kDayEndSecond)
        end = end.GetDateOnly() + wxDateSpan::Day();
    from = start.IsValid() ? start.Format(kIsoDateTime).utf8_string() : std::string();
    to = end.IsValid() ? end.Format(kIsoDateTime).utf8_string() : std::string();
}

void CDbFrame::OnTimeRange() {
    std::string from, to;
    GetTimeRange(from, to);
    // Compares the formatted bounds with those in force, so a picker event that leaves the range
    // as it was makes no query.
    if (from != m_strTimeFrom || to != m_strTimeTo) Requery(false);
}

void CDbFrame::OnGoToPage() {
    wxString text = m_pageNumber->GetValue();
    text.Trim(true).Trim(false);
    long long number = 0;
    if (text.empty() || !text.ToLongLong(&number)) return;
    // The box counts pages from 1 and m_nPage from 0. With m_nPage 2, typing 3 does nothing
    // because that page is shown, while 5 leads to GoToPage(4). Text that isn't a number, or a
    // page outside the range, is ignored without a message.
    if (number < 1 || number > m_recordset.PageCount(RowsPerPage()) || number == m_nPage + 1) return;
    GoToPage(number - 1);
}

// Unlike GoToPage, this ignores the page already shown, so a tool command doesn't fill the list
// again for nothing. Its range check covers the m_nPage - 1 and m_nPage + 1 of the callers at both
// ends.
void CDbFrame::MovePage(int64_t page) {
    if (!m_recordset.IsOpen() || page < 0 || page >= m_recordset.PageCount(RowsPerPage()) || page == m_nPage)
        return;
    GoToPage(page);
}

// Shows a page even when it is the current one, so it can also be used to redraw the list.
void CDbFrame::GoToPage(int64_t page) {
    if (!m_recordset.IsOpen()) return;
    // With nothing found there is no page to fill, and rows left from an earlier result have to
    // go.
    if (m_recordset.FoundCount() <= 0) {
        m_wndList->DeleteAllItems();
        return;
    }
    // Page 0 is exempt from the range check. A later page past the end leaves both the list and
    // m_nPage untouched.
    if (page > 0 && page >= m_recordset.PageCount(RowsPerPage())) return;
    m_nPage = page;
    FillPage();
}

wxString CDbFrame::TotalText() const {
    // A negative count means there is no number to show, so the pane stays empty.
    if (!m_recordset.IsOpen() || m_recordset.FoundCount() < 0 || m_recordset.TotalCount() < 0) return {};
    // The found count stands alone when it equals the total, as in 20, and is set against it
    // otherwise, as in 5/20.
    if (m_recordset.FoundCount() == m_recordset.TotalCount())
        return wxString::Format("%s: %lld", DbText("ids_total"),
                                static_cast<long long>(m_recordset.FoundCount()));
    return wxString::Format("%s: %lld/%lld", DbText("ids_total"),
                            static_cast<long long>(m_recordset.FoundCount()),
                            static_cast<long long>(m_recordset.TotalCount()));
}

wxString CDbFrame::PageText() const {
    if (!m_recordset.IsOpen() || m_recordset.FoundCount() < 0) return {};
    // m_nPage is shown counted from 1: index 0 of 4 pages reads 1/4.
    return wxString::Format("%s: %lld/%lld", DbText("ids_page"), static_cast<long long>(m_nPage + 1),
                            static_cast<long long>(m_recordset.PageCount(RowsPerPage())));
}

void CDbFrame::UpdatePanes() {
    m_totalPane->SetLabel(TotalText());
    m_pagePane->SetLabel(PageText());
    // New labels can have another width, so the bar is laid out again to make room for them.
    m_timeBar->Realize();
}

void CDbFrame::SaveFrameState() {
    // Stored before the profile is looked at, so the filter carries over even without one. The raw
    // picker values are kept rather than GetTimeRange's: a 23:59:59 end moved to midnight would
    // come back as 00:00:00 of the next day.
    LastTimeFilter() = std::pair{Combined(m_fromDate, m_fromTime), Combined(m_toDate, m_toTime)};
    DbProfile* profile = GetDbEnvironment().profile;
    if (!profile) return;
    for (size_t n = 0; n < kFindHistorySize && n < m_findText->GetCount(); ++n)
        profile->WriteString("Db", wxString::Format(kFindHistoryValue, n).utf8_string(),
                             m_findText->GetString(unsigned(n)).utf8_string());
}
