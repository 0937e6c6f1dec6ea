// RoiDialogs.cpp - the ROI entry dialog, the ROI preset name dialog and the ROI preset manager.
#include "camera/RoiDialogs.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <fstream>
#include <iterator>

#include "camera/EntryChecks.h"
#include "camera/EntryInput.h"
#include "camera/engine/HisPresetFile.h"
#include "camera/presets/PresetDialogs.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/registry/ReplaceFile.h"

namespace {

wxString RoiLingo(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

RoiPresetFileChooser& RoiChooser() {
    static RoiPresetFileChooser chooser;
    return chooser;
}

std::string AskRoiPresetFile(wxWindow* parent, bool save) {
    if (RoiChooser()) return RoiChooser()(parent, save);
    const wxString filter = wxString::Format("%s|%s|*.*", "ROI Preset Files|*.roi", RoiLingo("ids_allfiles"));
    wxFileDialog dialog(parent, wxString(), wxString(), wxString(), filter,
                        save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return {};
    wxString path = dialog.GetPath();
    if (save && !path.AfterLast('/').Contains(".")) path += ".roi";
    return path.utf8_string();
}

// The sum message: "ids_outofrange", then "offset + size = sum > limit".
std::string RoiSumMessage(const char* offsetKey, const char* sizeKey, uint64_t sum, uint32_t limit) {
    return wxString::Format("%s\n%s + %s = %llu > %u", RoiLingo("ids_outofrange"), RoiLingo(offsetKey),
                            RoiLingo(sizeKey), static_cast<unsigned long long>(sum), limit)
        .utf8_string();
}

}  // namespace

std::string CheckRoiEntry(const std::array<std::string, 4>& texts, uint32_t maxWidth, uint32_t maxHeight,
                          RoiEntryValues* values, int* failedField) {
    const uint32_t lows[4] = {0, 0, 32, 32};
    const uint32_t highs[4] = {maxWidth, maxHeight, maxWidth, maxHeight};
    uint64_t read[4] = {};
    for (int i = 0; i < 4; ++i) {
        *failedField = i;
        if (ParseUnsignedEntry(texts[static_cast<size_t>(i)], &read[i]) != EntryVerdict::Number ||
            read[i] & 1)
            return lingo_string_utf8("ids_even");
        if (i >= 2 && read[i] < 32) return lingo_string_utf8("ids_roitosmall");
        if (read[i] < lows[i] || read[i] > highs[i]) return lingo_string_utf8("ids_outofrange");
    }
    if (read[0] + read[2] > maxWidth) {
        *failedField = 0;
        return RoiSumMessage("ids_xoff", "ids_width", read[0] + read[2], maxWidth);
    }
    if (read[1] + read[3] > maxHeight) {
        *failedField = 1;
        return RoiSumMessage("ids_yoff", "ids_height", read[1] + read[3], maxHeight);
    }
    *failedField = -1;
    *values = {static_cast<uint32_t>(read[0]), static_cast<uint32_t>(read[1]), static_cast<uint32_t>(read[2]),
               static_cast<uint32_t>(read[3])};
    return {};
}

CRoiDlg::CRoiDlg(wxWindow* parent, const RoiEntryValues& initial, uint32_t maxWidth, uint32_t maxHeight)
    : wxDialog(parent, wxID_ANY, "ROI"), maxWidth_(maxWidth), maxHeight_(maxHeight), values_(initial) {
    struct Row {
        int edit, spin;
        const char* label;
        uint32_t low, high, value;
    };
    const Row rows[4] = {{kRoiXOffsetEdit, kRoiXOffsetSpin, "X Offset:", 0, maxWidth, initial.xOffset},
                         {kRoiYOffsetEdit, kRoiYOffsetSpin, "Y Offset:", 0, maxHeight, initial.yOffset},
                         {kRoiWidthEdit, kRoiWidthSpin, "Width:", 32, maxWidth, initial.width},
                         {kRoiHeightEdit, kRoiHeightSpin, "Height:", 32, maxHeight, initial.height}};
    auto* grid = new wxFlexGridSizer(3, 4, 4);
    for (size_t i = 0; i < 4; ++i) {
        const Row& r = rows[i];
        grid->Add(new wxStaticText(this, wxID_ANY, r.label), 0, wxALIGN_CENTER_VERTICAL);
        auto* edit = new wxTextCtrl(this, r.edit, wxString::Format("%u", r.value), wxDefaultPosition,
                                    wxSize(FromDIP(80), -1), wxTE_RIGHT);
        edit->SetMaxLength(4);
        auto* spin = new wxSpinButton(this, r.spin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        spin->SetRange(static_cast<int>(r.low), static_cast<int>(std::max(r.low, r.high)));
        spin->SetValue(static_cast<int>(r.value));
        spin->Bind(wxEVT_SPIN, [edit](wxSpinEvent& event) {
            edit->ChangeValue(wxString::Format("%d", event.GetPosition()));
        });
        grid->Add(edit, 1, wxEXPAND);
        grid->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
        edits_[i] = edit;
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxEXPAND | wxALL, FromDIP(8));
    column->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(8));
    SetSizerAndFit(column);
    lingo_dialog(this, "IDD_ROI");
    CentreOnParent();
    Bind(wxEVT_BUTTON, &CRoiDlg::OnOk, this, wxID_OK);
}

void CRoiDlg::OnOk(wxCommandEvent&) {
    std::array<std::string, 4> texts;
    for (size_t i = 0; i < 4; ++i)
        texts[i] = edits_[i]->GetValue().utf8_string();
    int failed = -1;
    RoiEntryValues values;
    const std::string message = CheckRoiEntry(texts, maxWidth_, maxHeight_, &values, &failed);
    if (!message.empty()) {
        TellPaneInfo(this, edits_[static_cast<size_t>(failed)], message);
        return;
    }
    values_ = values;
    EndModal(wxID_OK);
}

CRoiPresetNameDlg::CRoiPresetNameDlg(wxWindow* parent, std::vector<std::u16string> names,
                                     const std::u16string& oldName)
    : CNameDlg(parent, wxString::FromUTF8(PresetNameUtf8(oldName)), 64, true),
      names_(std::move(names)),
      oldName_(oldName) {
    NameEdit()->SetMaxLength(63);
}

std::u16string CRoiPresetNameDlg::PresetName() const {
    return PresetNameFromDialog(Name(), Capacity());
}

bool CRoiPresetNameDlg::AcceptName() {
    const std::u16string entered = PresetName();
    if (oldName_.empty() || entered != oldName_) {
        for (const std::u16string& taken : names_)
            if (taken == entered) {
                TellPaneInfoKey(this, NameEdit(), "ids_errsamename");
                return false;
            }
    }
    return true;
}

void SetRoiPresetFileChooser(RoiPresetFileChooser chooser) {
    RoiChooser() = std::move(chooser);
}

CRoimanDlg::CRoimanDlg(wxWindow* parent, const RoiPresetScope& scope, RoiPresetList presets)
    : wxDialog(parent, wxID_ANY, "Management", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      scope_(scope),
      presets_(std::move(presets)) {
    list_ = new wxListCtrl(this, kRoimanList, wxDefaultPosition, FromDIP(wxSize(460, 220)),
                           wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    // The default column shows a check box in its two states.
    const wxSize glyph = wxRendererNative::Get().GetCheckBoxSize(list_);
    auto* images = new wxImageList(glyph.x, glyph.y, true, 2);
    for (int flags : {0, int{wxCONTROL_CHECKED}}) {
        wxBitmap bitmap(glyph.x, glyph.y);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
        dc.Clear();
        wxRendererNative::Get().DrawCheckBox(list_, dc, wxRect(glyph), flags);
        dc.SelectObject(wxNullBitmap);
        images->Add(bitmap);
    }
    list_->AssignImageList(images, wxIMAGE_LIST_SMALL);
    const int c = list_->GetClientSize().x - wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, list_);
    list_->AppendColumn(RoiLingo("ids_name"), wxLIST_FORMAT_LEFT, c / 3);
    list_->AppendColumn(RoiLingo("ids_defaults"), wxLIST_FORMAT_CENTRE, c / 6);
    for (const char* key : {"ids_width", "ids_height", "ids_xoff", "ids_yoff"})
        list_->AppendColumn(RoiLingo(key), wxLIST_FORMAT_LEFT, c / 8);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, const char*> commands[] = {{kRoimanRemove, "Remove"},
                                                    {kRoimanRename, "Rename..."},
                                                    {kRoimanImport, "Import..."},
                                                    {kRoimanExport, "Export..."}};
    for (const auto& [id, text] : commands)
        buttons->Add(new wxButton(this, id, text), 0, wxEXPAND | wxBOTTOM, FromDIP(4));
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(list_, 1, wxEXPAND | wxALL, FromDIP(8));
    body->Add(buttons, 0, wxTOP | wxRIGHT, FromDIP(8));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(body, 1, wxEXPAND);
    column->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(8));
    SetSizerAndFit(column);
    lingo_dialog(this, "IDD_ROIMAN");
    CentreOnParent();
    FillRows();
    // A quick second click on a box comes as a double click: it toggles again.
    for (wxWindow* child : list_->GetChildren()) {
        child->Bind(wxEVT_LEFT_DOWN, &CRoimanDlg::OnListClick, this);
        child->Bind(wxEVT_LEFT_DCLICK, &CRoimanDlg::OnListClick, this);
    }
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateButtons(); });
    list_->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateButtons(); });
    Bind(wxEVT_BUTTON, &CRoimanDlg::OnRemove, this, kRoimanRemove);
    Bind(wxEVT_BUTTON, &CRoimanDlg::OnRename, this, kRoimanRename);
    Bind(wxEVT_BUTTON, &CRoimanDlg::OnImport, this, kRoimanImport);
    Bind(wxEVT_BUTTON, &CRoimanDlg::OnExport, this, kRoimanExport);
}

void CRoimanDlg::FillRows() {
    list_->DeleteAllItems();
    for (size_t i = 0; i < presets_.size(); ++i) {
        list_->InsertItem(static_cast<long>(i), wxString(), -1);
        ShowRow(static_cast<int>(i));
    }
    UpdateButtons();
}

void CRoimanDlg::ShowRow(int row) {
    const RoiPreset& p = presets_[static_cast<size_t>(row)];
    list_->SetItem(row, 0, wxString::FromUTF8(PresetNameUtf8(p.name)), -1);
    list_->SetItem(row, 1, wxString(), p.def ? 1 : 0);
    list_->SetItem(row, 2, wxString::Format("%d", p.right - p.left));
    list_->SetItem(row, 3, wxString::Format("%d", p.bottom - p.top));
    list_->SetItem(row, 4, wxString::Format("%d", p.left));
    list_->SetItem(row, 5, wxString::Format("%d", p.top));
}

int CRoimanDlg::SelectedRow() const {
    return list_->GetSelectedItemCount() == 1
               ? static_cast<int>(list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
               : -1;
}

void CRoimanDlg::UpdateButtons() {
    const bool one = SelectedRow() >= 0;
    FindWindow(kRoimanRemove)->Enable(one);
    FindWindow(kRoimanRename)->Enable(one);
    FindWindow(kRoimanExport)->Enable(!presets_.empty());
}

wxRect CRoimanDlg::CheckBoxScreenRect(int row) const {
    wxRect cell;
    if (!list_->GetSubItemRect(row, 1, cell)) return {};
    const int inset = FromDIP(3);
    cell.Deflate(inset);
    const wxSize glyph = wxRendererNative::Get().GetCheckBoxSize(list_);
    const wxRect box(cell.x + (cell.width - glyph.x) / 2, cell.y + (cell.height - glyph.y) / 2, glyph.x,
                     glyph.y);
    return wxRect(list_->ClientToScreen(box.GetPosition()), box.GetSize());
}

void CRoimanDlg::OnListClick(wxMouseEvent& event) {
    event.Skip();
    const auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!window) return;
    const wxPoint screen = window->ClientToScreen(event.GetPosition());
    for (int row = 0; row < list_->GetItemCount(); ++row) {
        if (!CheckBoxScreenRect(row).Contains(screen)) continue;
        RoiPreset& clicked = presets_[static_cast<size_t>(row)];
        clicked.def = !clicked.def;
        if (clicked.def)
            for (size_t i = 0; i < presets_.size(); ++i)
                if (static_cast<int>(i) != row && presets_[i].def) {
                    presets_[i].def = false;
                    ShowRow(static_cast<int>(i));
                }
        ShowRow(row);
        return;
    }
}

void CRoimanDlg::OnRemove(wxCommandEvent&) {
    const int row = SelectedRow();
    if (row < 0) return;
    presets_.erase(presets_.begin() + row);
    list_->DeleteItem(row);
    UpdateButtons();
}

void CRoimanDlg::OnRename(wxCommandEvent&) {
    const int row = SelectedRow();
    if (row < 0) return;
    std::vector<std::u16string> names;
    for (const RoiPreset& p : presets_)
        names.push_back(p.name);
    CRoiPresetNameDlg dialog(this, std::move(names), presets_[static_cast<size_t>(row)].name);
    if (dialog.ShowModal() != wxID_OK) return;
    presets_[static_cast<size_t>(row)].name = dialog.PresetName();
    ShowRow(row);
}

void CRoimanDlg::OnImport(wxCommandEvent&) {
    const std::string path = AskRoiPresetFile(this, false);
    if (path.empty()) return;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> blob{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int result = in.bad() || blob.empty() ? -4 : ParseRoiPresetBlob(blob, scope_, presets_);
    if (!in.is_open()) result = -4;
    if (result != 0) {
        ShowPresetError(this, result);
        return;
    }
    FillRows();
}

void CRoimanDlg::OnExport(wxCommandEvent&) {
    const std::string path = AskRoiPresetFile(this, true);
    if (path.empty()) return;
    const std::vector<uint8_t> blob = BuildRoiPresetBlob(presets_, scope_.model, scope_.resolution);
    ReplaceFileBytes(path, std::string_view(reinterpret_cast<const char*>(blob.data()), blob.size()));
}
