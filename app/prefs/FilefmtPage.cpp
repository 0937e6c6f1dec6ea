// FilefmtPage.cpp - the format list with its check boxes, the options of a format, Apply.
#include "app/prefs/FilefmtPage.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <strings.h>

#include <algorithm>

#include "app/chrome/LookTexts.h"
#include "app/images/SaveFormatTable.h"
#include "app/live/SerDlg.h"
#include "app/prefs/NumEdit.h"
#include "files/FileContext.h"
#include "files/RawOptions.h"
#include "files/fits/FitsOptions.h"
#include "platform/lingo/Utf.h"
#include "platform/picfile/PicFile.h"
#include "view/ViewEnvironment.h"

namespace {

constexpr int kFormatCheckColumn = 3;
enum { kFormatUnchecked = 0, kFormatChecked = 1 };

wxImageList* MakeFormatCheckImages(wxWindow* window) {
    wxRendererNative& renderer = wxRendererNative::Get();
    const wxSize glyph = renderer.GetCheckBoxSize(window);
    auto* images = new wxImageList(glyph.x, glyph.y, true);
    for (int flags : {0, int(wxCONTROL_CHECKED)}) {
        wxBitmap bitmap(glyph.x, glyph.y);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
            dc.Clear();
            renderer.DrawCheckBox(window, dc, wxRect(glyph), flags);
        }
        images->Add(bitmap);
    }
    return images;
}

// The program's own formats, whose options dialogs are not part of the image-file component.
bool IsOwnFormat(const std::string& ext, bool astronomy) {
    return astronomy ? ext == "ser" || ext == "fit" || ext == "fits" : ext == "raw";
}

// Sample depth the default-options dialogs of FITS and RAW offer their padding for.
constexpr int kFormatPageSampleDepth = 12;

// Runs the program's own options dialog of the extension, as defaults; false when it has none here.
bool RunOwnFormatOptions(const std::string& ext, wxWindow* parent) {
    if (ext == "ser") {
        CSerDlg dialog(parent);
        dialog.ShowModal();
        return true;
    }
    FileContext* files = GetViewEnvironment().files;
    if (!files) return false;
    if (ext == "fit" || ext == "fits") {
        FitsOptionsModel fits(files->settings, true, kFormatPageSampleDepth);
        RunFitsOptionsDialog(parent, fits);
        return true;
    }
    RawOptionsModel raw(files->settings, true, kFormatPageSampleDepth,
                        files->rawDefaults ? *files->rawDefaults : RawHeaderOptions());
    if (RunRawOptionsDialog(parent, raw) && files->rawDefaults) *files->rawDefaults = raw.Options();
    return true;
}

}  // namespace

CFilefmtPage::CFilefmtPage(wxWindow* parent, std::vector<SaveFormatEntry>& table, bool astronomy)
    : CPreferencePage(parent, "ids_file"), table_(table), astronomy_(astronomy) {
    for (const SaveFormatEntry& entry : table_)
        flags_.push_back(entry.enabled);
}

void CFilefmtPage::BuildPage() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    list_ =
        new wxListCtrl(this, 1080, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    list_->AssignImageList(MakeFormatCheckImages(list_), wxIMAGE_LIST_SMALL);
    list_->AppendColumn(LookText("ids_filefmtcol0"), wxLIST_FORMAT_LEFT, DipsX(90));
    list_->AppendColumn(LookText("ids_format"), wxLIST_FORMAT_LEFT, DipsX(180));
    list_->AppendColumn(LookText("ids_filefmtcol2"), wxLIST_FORMAT_LEFT, DipsX(80));
    list_->AppendColumn(LookText("ids_browse"), wxLIST_FORMAT_CENTRE, DipsX(48));
    for (size_t i = 0; i < table_.size() && i < kMaxSaveFormats; ++i) {
        if (table_[i].extension.empty()) break;
        const long row = list_->InsertItem(long(i), wxString::FromUTF8(table_[i].extension), -1);
        list_->SetItem(row, 1, wxString::FromUTF8(table_[i].name));
        list_->SetItem(row, 2, wxString::FromUTF8(table_[i].description));
        ShowRowCheck(row);
    }
    options_ = new wxButton(this, 1087, "Options...");
    options_->Disable();
    column->Add(list_, 1, wxEXPAND | wxALL, 8);
    column->Add(options_, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 8);
    SetSizer(column);
    for (wxWindow* child : list_->GetChildren())
        child->Bind(wxEVT_LEFT_DOWN, &CFilefmtPage::OnClick, this);
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
        UpdateOptionsButton();
        e.Skip();
    });
    list_->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent& e) {
        UpdateOptionsButton();
        e.Skip();
    });
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { OpenFormatOptions(e.GetIndex()); });
    options_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (list_->GetSelectedItemCount() == 1)
            OpenFormatOptions(list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
    });
}

void CFilefmtPage::ShowRowCheck(long row) {
    list_->SetItemColumnImage(row, kFormatCheckColumn,
                              flags_[size_t(row)] ? kFormatChecked : kFormatUnchecked);
}

wxRect CFilefmtPage::CheckBoxRect(long row) const {
    wxRect cell;
    list_->GetSubItemRect(row, kFormatCheckColumn, cell);
    cell.x += DipsX(3);
    cell.width -= DipsX(3);
    const wxSize glyph = wxRendererNative::Get().GetCheckBoxSize(list_);
    const wxRect box = wxRect(glyph).CentreIn(cell);
    return wxRect(list_->ClientToScreen(box.GetPosition()), box.GetSize());
}

void CFilefmtPage::OnClick(wxMouseEvent& event) {
    const wxPoint screen =
        static_cast<wxWindow*>(event.GetEventObject())->ClientToScreen(event.GetPosition());
    const long last =
        std::min<long>(list_->GetItemCount(), list_->GetTopItem() + list_->GetCountPerPage() + 1);
    for (long row = std::max(0L, list_->GetTopItem()); row < last; ++row) {
        if (!CheckBoxRect(row).Contains(screen)) continue;
        flags_[size_t(row)] = !flags_[size_t(row)];
        ShowRowCheck(row);
        SetModified();
        return;
    }
    event.Skip();
}

int CFilefmtPage::FormatNumber(long row) const {
    std::string ext = table_[size_t(row)].extension;
    if (ext.empty()) return 0;
    if (ext[0] == '.') ext.erase(0, 1);
    if (astronomy_ && (strcasecmp(ext.c_str(), "fit") == 0 || strcasecmp(ext.c_str(), "fits") == 0))
        return 65;
    if (!astronomy_ && strcasecmp(ext.c_str(), "raw") == 0) return 66;
    for (const PicFileExt* entry = PicFile_ExtFmt(); entry && entry->ext; ++entry)
        if (strcasecmp(Utf16ToUtf8(entry->ext).c_str(), ext.c_str()) == 0) return entry->formatId;
    return 0;
}

void CFilefmtPage::UpdateOptionsButton() {
    bool enable = false;
    if (list_->GetSelectedItemCount() == 1) {
        const long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        const std::string& ext = table_[size_t(row)].extension;
        if (IsOwnFormat(ext, astronomy_))
            enable = ext == "ser" || GetViewEnvironment().files != nullptr;
        else
            enable = iopt_bDlg(FormatNumber(row)) != 0;
    }
    options_->Enable(enable);
}

void CFilefmtPage::OpenFormatOptions(long row) {
    if (row < 0 || size_t(row) >= table_.size()) return;
    if (IsOwnFormat(table_[size_t(row)].extension, astronomy_)) {
        RunOwnFormatOptions(table_[size_t(row)].extension, this);
        return;
    }
    const int format = FormatNumber(row);
    if (iopt_bDlg(format)) iopt_Dlg(format, this);
}

bool CFilefmtPage::OnApply() {
    for (size_t i = 0; i < table_.size() && i < flags_.size(); ++i)
        if (!table_[i].extension.empty()) table_[i].enabled = flags_[i];
    SetModified(false);
    return true;
}
