// DbWizard.cpp - the new-database wizard's pages and their buttons.
#include "records/dbframe/DbWizard.h"

#include <wx/sizer.h>

#include "records/dbframe/DbColumnDlg.h"
#include "records/dbframe/DbEnvironment.h"

namespace {

constexpr int kListWidth = 420, kListHeight = 220;  // at 96 dots per inch
constexpr int kWizardListMargin = 8;

void EnableForward(wxWizard* wizard, bool enable) {
    if (wxWindow* forward = wizard->FindWindow(wxID_FORWARD)) forward->Enable(enable);
}

}  // namespace

CDbStep1Page::CDbStep1Page(wxWizard* parent) : wxWizardPageSimple(parent) {
    SetSizer(CreateControls(this, true, [parent](bool valid) { EnableForward(parent, valid); }));
    InitControls();
}

CDbStep2Page::CDbStep2Page(wxWizard* parent) : wxWizardPageSimple(parent) {
    AddFixedDbColumns(m_columns);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_wndList = new wxListCtrl(this, kColumnList, wxDefaultPosition, FromDIP(wxSize(kListWidth, kListHeight)),
                               wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    const int width = (m_wndList->GetClientSize().x - FromDIP(kWizardListMargin)) / 3;
    m_wndList->AppendColumn("ID", wxLIST_FORMAT_LEFT, width);
    m_wndList->AppendColumn(DbText("ids_name"), wxLIST_FORMAT_LEFT, width);
    m_wndList->AppendColumn(DbText("ids_type"), wxLIST_FORMAT_LEFT, width);
    row->Add(m_wndList, 1, wxEXPAND | wxALL, 4);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    const struct {
        int id;
        const char* label;
    } kButtons[] = {{kAddButton, "Add..."},
                    {kDeleteButton, "Delete"},
                    {kEditButton, "Edit..."},
                    {kUpButton, "Up"},
                    {kDownButton, "Down"}};
    for (const auto& b : kButtons)
        buttons->Add(new wxButton(this, b.id, b.label), 0, wxEXPAND | wxBOTTOM, 4);
    row->Add(buttons, 0, wxALL, 4);
    SetSizer(row);
    for (size_t i = 0; i < m_columns.size(); ++i)
        AddRow(i);
    UpdateButtons();
    m_wndList->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateButtons(); });
    m_wndList->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateButtons(); });
    m_wndList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnEdit(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); }, kAddButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, kDeleteButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnEdit(); }, kEditButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnMove(-1); }, kUpButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnMove(1); }, kDownButton);
}

void CDbStep2Page::AddRow(size_t index) {
    m_wndList->InsertItem(long(index), wxString());
    SetRow(index);
}

void CDbStep2Page::SetRow(size_t index) {
    const DbColumn& column = m_columns[index];
    m_wndList->SetItem(long(index), 0, wxString::FromUTF8(column.id));
    m_wndList->SetItem(long(index), 1, wxString::FromUTF8(column.caption));
    m_wndList->SetItem(long(index), 2, DbColumnTypeCaption(column.type));
}

int CDbStep2Page::Selected() const {
    if (m_wndList->GetSelectedItemCount() != 1) return -1;
    return int(m_wndList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void CDbStep2Page::SetWizardButtons() {
    EnableForward(GetParent() ? static_cast<wxWizard*>(GetParent()) : nullptr,
                  m_columns.size() > kDbFirstUserColumn);
}

void CDbStep2Page::UpdateButtons() {
    const int s = Selected();
    const int fixed = int(kDbFirstUserColumn);
    FindWindow(kDeleteButton)->Enable(s >= fixed);
    FindWindow(kEditButton)->Enable(s >= 0);
    FindWindow(kUpButton)->Enable(s > fixed);
    FindWindow(kDownButton)->Enable(s >= fixed && s + 1 < m_wndList->GetItemCount());
}

void CDbStep2Page::OnAdd() {
    DbColumn column;
    column.type = DbType::kText;
    CDbColumnDlg dialog(this, m_columns, -1, true, column);
    if (dialog.ShowModal() != wxID_OK) return;
    m_columns.push_back(dialog.Column());
    AddRow(m_columns.size() - 1);
    SetWizardButtons();
}

void CDbStep2Page::OnEdit() {
    const int s = Selected();
    if (s < 0) return;
    CDbColumnDlg dialog(this, m_columns, s, true, m_columns[size_t(s)]);
    if (dialog.ShowModal() != wxID_OK) return;
    m_columns[size_t(s)] = dialog.Column();
    SetRow(size_t(s));
}

void CDbStep2Page::OnDelete() {
    const int s = Selected();
    if (s < int(kDbFirstUserColumn)) return;
    m_columns.erase(m_columns.begin() + s);
    m_wndList->DeleteAllItems();
    for (size_t i = 0; i < m_columns.size(); ++i)
        AddRow(i);
    UpdateButtons();
    SetWizardButtons();
}

void CDbStep2Page::OnMove(int step) {
    const int s = Selected();
    const int t = s + step;
    // A user column never moves above the fixed ones.
    if (s < int(kDbFirstUserColumn) || t < int(kDbFirstUserColumn) || t >= int(m_columns.size())) return;
    std::swap(m_columns[size_t(s)], m_columns[size_t(t)]);
    SetRow(size_t(s));
    SetRow(size_t(t));
    m_wndList->SetItemState(s, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_wndList->SetItemState(t, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    UpdateButtons();
}

CDbSheet::CDbSheet(wxWindow* parent) : wxWizard(parent, wxID_ANY, DbText("ids_db")) {
    m_page1 = new CDbStep1Page(this);
    m_page2 = new CDbStep2Page(this);
    wxWizardPageSimple::Chain(m_page1, m_page2);
    GetPageAreaSizer()->Add(m_page1);
    GetPageAreaSizer()->Add(m_page2);
    Bind(wxEVT_WIZARD_PAGE_CHANGING, [this](wxWizardEvent& event) {
        // Leaving the connection page forwards reads it, and writes "AutoConnect" at once.
        if (event.GetPage() == m_page1 && event.GetDirection() && !m_page1->ReadControls()) event.Veto();
    });
    Bind(wxEVT_WIZARD_PAGE_SHOWN, [this](wxWizardEvent& event) {
        if (event.GetPage() == m_page1) m_page1->COdbcSourceImpl::Validate();
        if (event.GetPage() == m_page2) m_page2->SetWizardButtons();
    });
}

bool CDbSheet::Run() {
    return RunWizard(m_page1);
}
