// MetadataPage.cpp - the Metadata preferences page with its check boxes, value dialog, FITS keyword
// dialog and Delete key, and the preferences sheet that hosts it.
#include "files/MetadataPage.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/renderer.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <span>

#include "files/FileTexts.h"
#include "files/MetadataList.h"

namespace {

// Shows the shared metadata list as a table with check boxes and lets the user change it. Each row
// carries an integer naming what it stands for, and clicks, double clicks and the Delete key
// decode that integer to pick the entry to change. Edits go into the list under its lock, after
// which the row or the whole table is redrawn from the list. Text typed in the two dialogs is
// trimmed and checked against its type before a dialog closes with OK. Apply alone packs the list
// and hands it to the store callback.
constexpr int kMetadataImageUnchecked = 0;
constexpr int kMetadataImageChecked = 1;
// Row data of the row that adds a user keyword.
constexpr uintptr_t kMetadataAddRow = 0;

wxString MetaText(const char* key) {
    return wxString::FromUTF8(FileText(key));
}

// Trims both ends on a copy, because Trim works in place; blanks inside the text stay. Input made
// only of blanks comes back empty, which the callers accept as a value but not as a keyword.
std::string TrimMetadataText(const wxString& text) {
    wxString copy = text;
    copy.Trim(true).Trim(false);
    return copy.utf8_string();
}

// The number must use up the whole text: "12.5" passes, while "12.5x" stops at the x and fails.
bool ReadsAsWholeReal(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0';
}

bool ReadsAsWholeInt(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const long number = std::strtol(text.c_str(), &end, 10);
    // Three ways to fail: no digits at all, something left over ("3.5" stops at the point), or a
    // number too large for long.
    if (end == text.c_str() || *end != '\0' || errno == ERANGE) return false;
    value = double(number);
    return true;
}

// A type that matches none of the three names is read as an integer. The type must not be null,
// and callers keep "str" away from here.
bool ReadsAsMetadataType(const std::string& text, const char* type, double& value) {
    if (std::strcmp(type, "latitude") == 0) return ParseGpsCoordinate(text, value, true);
    if (std::strcmp(type, "longitude") == 0) return ParseGpsCoordinate(text, value, false);
    if (std::strcmp(type, "real") == 0) return ReadsAsWholeReal(text, value);
    return ReadsAsWholeInt(text, value);
}

// "str" is not among the names, so CheckMetadataValue lets the text of a user keyword pass unread.
bool IsCheckedMetadataType(const char* type) {
    for (const char* known : {"latitude", "longitude", "real", "int"})
        if (std::strcmp(type, known) == 0) return true;
    return false;
}

// The focus moves before the box opens, so the field to correct is ready for typing once the
// message is closed.
void ShowMetadataError(wxWindow* parent, wxTextCtrl* focus, const char* key) {
    focus->SetFocus();
    wxMessageBox(MetaText(key), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_ERROR,
                 parent);
}

// The check box images of the list, drawn by the toolkit's renderer.
wxImageList* MetadataCheckImages(wxWindow* window) {
    const wxSize size = wxRendererNative::Get().GetCheckBoxSize(window);
    auto* images = new wxImageList(size.x, size.y, true, 2);
    // The order gives the images their numbers: unchecked goes in first as 0 and checked second as
    // 1, matching the two constants that ShowRow uses.
    for (int flags : {0, int(wxCONTROL_CHECKED)}) {
        wxBitmap bitmap(size);
        {
            // The inner block ends the device context before the bitmap is added, since a bitmap
            // should not still be selected into a context when the image list reads it.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            wxRendererNative::Get().DrawCheckBox(window, dc, wxRect(size), flags);
        }
        images->Add(bitmap);
    }
    return images;
}

void MetadataOkCancel(wxDialog* dialog, wxSizer* column) {
    column->Add(dialog->CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
}

}  // namespace

const char* CheckMetadataValue(const std::string& text, const char* type, const char* minimum,
                               const char* maximum) {
    // An empty text passes for every type, which is how a user clears a value.
    if (!type || text.empty() || !IsCheckedMetadataType(type)) return nullptr;
    double value = 0;
    if (!ReadsAsMetadataType(text, type, value)) return "ids_inputv";
    double bound = 0;
    // Bounds are texts read by the same parser as the value, and they are inclusive: with type
    // "real" and maximum "10", 10 passes and 10.5 does not. A bound that is null or does not parse
    // sets no limit.
    if (minimum && ReadsAsMetadataType(minimum, type, bound) && value < bound) return "ids_outofrange";
    if (maximum && ReadsAsMetadataType(maximum, type, bound) && value > bound) return "ids_outofrange";
    return nullptr;
}

// Type and bounds are kept as pointers, not copies, so the strings behind them must outlive the
// dialog.
CEditDlg::CEditDlg(wxWindow* parent, const std::string& text, const char* type, const char* minimum,
                   const char* maximum)
    : wxDialog(parent, wxID_ANY, MetaText("ids_edit")),
      text_(text),
      type_(type),
      minimum_(minimum),
      maximum_(maximum) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    edit_ =
        new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(text), wxDefaultPosition, wxSize(FromDIP(320), -1));
    column->Add(edit_, 0, wxALL | wxEXPAND, 10);
    MetadataOkCancel(this, column);
    SetSizerAndFit(column);
    // The handler does not skip the event, so the dialog's own OK handling does not run and only
    // OnOk decides whether it closes.
    Bind(wxEVT_BUTTON, &CEditDlg::OnOk, this, wxID_OK);
    CentreOnParent();
}

// A rejected text leaves the dialog open and text_ as it was; text_ changes only just before the
// dialog ends with OK.
void CEditDlg::OnOk(wxCommandEvent&) {
    const std::string text = TrimMetadataText(edit_->GetValue());
    if (const char* error = CheckMetadataValue(text, type_, minimum_, maximum_)) {
        ShowMetadataError(this, edit_, error);
        return;
    }
    text_ = text;
    EndModal(wxID_OK);
}

CFitsAddDlg::CFitsAddDlg(wxWindow* parent, const MetadataList& list)
    : wxDialog(parent, wxID_ANY, MetaText("ids_add")), list_(list) {
    auto* grid = new wxFlexGridSizer(3, 2, 6, 8);
    grid->Add(new wxStaticText(this, wxID_ANY, "FITS:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* keywordColumn = new wxBoxSizer(wxVERTICAL);
    keywordEdit_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(FromDIP(200), -1));
    keywordColumn->Add(keywordEdit_, 0, wxEXPAND);
    keywordColumn->Add(new wxStaticText(this, wxID_ANY, "(1~8 alphabets or digits, A~Z, a~z, 0~9)"));
    grid->Add(keywordColumn, 0, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, MetaText("ids_type")), 0, wxALIGN_CENTER_VERTICAL);
    typeList_ = new wxChoice(this, wxID_ANY);
    // OnOk turns the selected position back into a type, so this order must stay text, real,
    // integer (0, 1, 2).
    for (const char* key : {"ids_text", "ids_real", "ids_int"})
        typeList_->Append(MetaText(key));
    typeList_->SetSelection(0);
    grid->Add(typeList_, 0, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, MetaText("ids_value")), 0, wxALIGN_CENTER_VERTICAL);
    valueEdit_ = new wxTextCtrl(this, wxID_ANY);
    grid->Add(valueEdit_, 0, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxALL | wxEXPAND, 10);
    MetadataOkCancel(this, column);
    SetSizerAndFit(column);
    Bind(wxEVT_BUTTON, &CFitsAddDlg::OnOk, this, wxID_OK);
    CentreOnParent();
}

void CFitsAddDlg::OnOk(wxCommandEvent&) {
    const std::string keyword = TrimMetadataText(keywordEdit_->GetValue());
    // The size counts UTF-8 bytes, yet it equals the number of characters for each keyword that
    // passes, because the loop below admits only ASCII letters and digits.
    bool valid = !keyword.empty() && keyword.size() <= 8;
    for (char c : keyword)
        valid &= (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!valid) return ShowMetadataError(this, keywordEdit_, "ids_inputv");
    // Compares with the user's own keywords only, and case matters. AddCustomKey has the last word
    // and also refuses built-in and structural keywords.
    for (const FitsCustomKey& key : list_.CustomKeys())
        if (key.keyword == keyword) return ShowMetadataError(this, keywordEdit_, "ids_fitssame");
    const std::string value = TrimMetadataText(valueEdit_->GetValue());
    const int index = typeList_->GetSelection();
    // No selection (-1) counts as text. The pointers refer to string literals, so Type() stays
    // usable after the dialog is gone.
    const char* type = index == 1 ? "real" : index == 2 ? "int" : "str";
    double number = 0;
    if (!value.empty() && std::strcmp(type, "str") != 0 && !ReadsAsMetadataType(value, type, number))
        return ShowMetadataError(this, valueEdit_, "ids_inputv");
    keyword_ = keyword;
    value_ = value;
    type_ = type;
    EndModal(wxID_OK);
}

// The mode is read once here and fixes the column layout for the life of the page; CheckColumn and
// ShowRow rely on that same copy.
CMetadataPage::CMetadataPage(wxWindow* parent, MetadataList& list, StoreValues store)
    : wxPanel(parent, wxID_ANY), metadata_(list), store_(std::move(store)), astronomy_(list.Astronomy()) {
    SetName(MetaText("ids_meta"));
    auto* column = new wxBoxSizer(wxVERTICAL);
    list_ = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(560, 360)),
                           wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    // AssignImageList gives the image list to the control, which deletes it.
    list_->AssignImageList(MetadataCheckImages(list_), wxIMAGE_LIST_SMALL);
    column->Add(list_, 1, wxALL | wxEXPAND, 6);
    auto* description =
        new wxStaticText(this, wxID_ANY, MetaText(astronomy_ ? "ids_metadescascom" : "ids_metadescmicro"));
    column->Add(description, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 6);
    SetSizer(column);

    struct ColumnSpec {
        const char* key;
        int percent;
        wxListColumnFormat format;
    };
    const ColumnSpec astronomyColumns[] = {{"ids_fits", 15, wxLIST_FORMAT_LEFT},
                                           {"ids_exif", 20, wxLIST_FORMAT_LEFT},
                                           {"ids_en", 10, wxLIST_FORMAT_CENTRE},
                                           {"ids_value", 50, wxLIST_FORMAT_LEFT},
                                           {"ids_desc", 80, wxLIST_FORMAT_LEFT}};
    const ColumnSpec microscopeColumns[] = {{"ids_exif", 20, wxLIST_FORMAT_LEFT},
                                            {"ids_en", 10, wxLIST_FORMAT_CENTRE},
                                            {"ids_value", 60, wxLIST_FORMAT_LEFT},
                                            {"ids_desc", 80, wxLIST_FORMAT_LEFT}};
    const int width = list_->GetClientSize().x - 2 * FromDIP(3);
    int index = 0;
    const std::span<const ColumnSpec> columns = astronomy_ ? std::span<const ColumnSpec>(astronomyColumns)
                                                           : std::span<const ColumnSpec>(microscopeColumns);
    // The shares are percentages of the visible width but add up to more than 100 (175 in
    // astronomy mode, 170 otherwise), so the table scrolls sideways. With a width of 600 the
    // astronomy columns get 90, 120, 60, 300 and 480.
    for (const ColumnSpec& spec : columns)
        list_->InsertColumn(index++, MetaText(spec.key), spec.format, width * spec.percent / 100);

    // The rows are the tallest child; the column header sits above them.
    for (wxWindow* child : list_->GetChildren())
        if (!rows_ || child->GetSize().y > rows_->GetSize().y) rows_ = child;
    // Where the control has no child windows, the list itself receives the mouse.
    if (!rows_) rows_ = list_;
    rows_->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { OnMouse(e, false); });
    rows_->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) { OnMouse(e, true); });
    // Bound to both windows because either may hold the keyboard focus.
    list_->Bind(wxEVT_KEY_DOWN, &CMetadataPage::OnKey, this);
    rows_->Bind(wxEVT_KEY_DOWN, &CMetadataPage::OnKey, this);
    Fill();
}

// Must agree with the column tables in the constructor: the FITS column in astronomy mode pushes
// the check boxes from 1 to 2.
int CMetadataPage::CheckColumn() const {
    return astronomy_ ? 2 : 1;
}

// Rebuilds every row from the list. Row data is set before ShowRow is called, since ShowRow reads
// it to learn what to draw.
void CMetadataPage::Fill() {
    list_->DeleteAllItems();
    long row = 0;
    for (const MetadataItem& item : metadata_.Items()) {
        if (!astronomy_ && !item.listedInMicroscope) continue;
        list_->InsertItem(row, wxString());
        // The key pointer itself is the row data and is later compared as a pointer, so the key
        // strings must stay at their addresses while the rows exist.
        list_->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(item.key));
        ShowRow(row++);
    }
    if (!astronomy_) return;
    for (size_t i = 0; i < metadata_.CustomKeys().size(); ++i) {
        list_->InsertItem(row, wxString());
        // Positions count from 1 because 0 marks the adding row: the third keyword (i = 2) is
        // stored as 3.
        list_->SetItemPtrData(row, wxUIntPtr(i + 1));
        ShowRow(row++);
    }
    list_->InsertItem(row, wxString());
    list_->SetItemPtrData(row, kMetadataAddRow);
    ShowRow(row);
}

void CMetadataPage::ShowRow(long row) {
    const uintptr_t data = list_->GetItemData(row);
    // The extra FITS column shifts the other cells: name, check box, value and description sit at
    // 1 to 4 in astronomy mode and at 0 to 3 otherwise.
    const int offset = astronomy_ ? 1 : 0;
    const int check = CheckColumn();
    auto put = [this, row](int column, const std::string& text) {
        list_->SetItem(row, column, wxString::FromUTF8(text), -1);
    };
    if (data == kMetadataAddRow) {
        put(0, FormatOne("[%s]", FileText("ids_add")));
        list_->SetItem(row, 4, MetaText("ids_fitsadd"));
        return;
    }
    if (data <= kMaxFitsCustomKeys) {
        const FitsCustomKey& key = metadata_.CustomKeys()[data - 1];
        put(0, key.keyword);
        list_->SetItemColumnImage(row, check, key.enabled ? kMetadataImageChecked : kMetadataImageUnchecked);
        put(3, key.value);
        return;
    }
    const MetadataItem& item = metadata_.Find(reinterpret_cast<const char*>(data));
    if (astronomy_) {
        std::string fits = item.fitsKeyword;
        // Trailing blanks are dropped from a copy for display only; the item keeps its keyword
        // unchanged.
        while (!fits.empty() && fits.back() == ' ')
            fits.pop_back();
        put(0, fits);
    }
    put(offset, item.exifName);
    list_->SetItemColumnImage(row, check, item.enabled ? kMetadataImageChecked : kMetadataImageUnchecked);
    // An automatic value is a control character, so a bracketed label is shown in its place.
    put(offset + 2, item.IsAutomatic() ? FormatOne("[%s]", FileText("ids_auto")) : item.value);
    put(offset + 3, item.labelKey.empty() ? std::string() : FileText(item.labelKey.c_str()));
}

// Adds the horizontal scroll offset before walking the column edges. With widths 90, 120 and 60 an
// unscrolled x of 215 lies past 90 and 210 but before 270, giving column 2. Right of the last
// column the result is -1.
int CMetadataPage::ColumnAt(const wxPoint& rowsPoint) const {
    const int x = list_->CalcUnscrolledPosition(rowsPoint).x;
    int right = 0;
    for (int column = 0; column < list_->GetColumnCount(); ++column) {
        right += list_->GetColumnWidth(column);
        if (x < right) return column;
    }
    return -1;
}

void CMetadataPage::OnMouse(wxMouseEvent& event, bool doubleClick) {
    // Skipping lets the control still handle the click itself, such as selecting the row.
    event.Skip();
    int flags = 0;
    const long row = list_->HitTest(event.GetPosition(), flags);
    if (row < 0) return;
    const int column = ColumnAt(event.GetPosition());
    const uintptr_t data = list_->GetItemData(row);
    if (column == CheckColumn() && data != kMetadataAddRow) {
        // The first click of the pair has already toggled the box, so acting again would undo it.
        if (doubleClick) return;
        {
            std::lock_guard<std::mutex> hold(metadata_.Lock());
            if (data <= kMaxFitsCustomKeys) {
                bool& enabled = metadata_.CustomKeys()[data - 1].enabled;
                enabled = !enabled;
            } else {
                // Find returns a const item, so the entry to change is looked up here by its key
                // pointer.
                for (MetadataItem& item : metadata_.Items())
                    if (item.key == reinterpret_cast<const char*>(data)) item.enabled = !item.enabled;
            }
        }
        ShowRow(row);
        modified_ = true;
        return;
    }
    if (!doubleClick) return;
    // The dialogs open once the list has finished with the click.
    CallAfter([this, row, data] {
        if (data == kMetadataAddRow)
            AddKeyword();
        else
            EditRow(row);
    });
}

void CMetadataPage::AddKeyword() {
    CFitsAddDlg dialog(this, metadata_);
    if (dialog.ShowModal() != wxID_OK) return;
    bool added;
    {
        // The lock is taken only after the dialog has closed, so an open dialog does not hold up
        // threads waiting to copy the list.
        std::lock_guard<std::mutex> hold(metadata_.Lock());
        added = metadata_.AddCustomKey(dialog.Keyword(), dialog.Value(), dialog.Type(), true);
    }
    if (!added) return;
    modified_ = true;
    Fill();
    list_->EnsureVisible(list_->GetItemCount() - 1);
}

void CMetadataPage::EditRow(long row) {
    const uintptr_t data = list_->GetItemData(row);
    std::string value;
    const char* type = nullptr;
    const char* minimum = nullptr;
    const char* maximum = nullptr;
    // User keywords have a type but no range, so both bounds stay null for them.
    if (data <= kMaxFitsCustomKeys) {
        const FitsCustomKey& key = metadata_.CustomKeys()[data - 1];
        value = key.value;
        type = key.type;
    } else {
        const MetadataItem& item = metadata_.Find(reinterpret_cast<const char*>(data));
        // Automatic values come from the capture and cannot be typed over.
        if (item.IsAutomatic()) return;
        value = item.value;
        type = item.type;
        minimum = item.minimum;
        maximum = item.maximum;
    }
    CEditDlg dialog(this, value, type, minimum, maximum);
    if (dialog.ShowModal() != wxID_OK) return;
    {
        std::lock_guard<std::mutex> hold(metadata_.Lock());
        // SetValue understands the same coding as the row data, so both kinds of row go through
        // this one call.
        metadata_.SetValue(data, dialog.Text().c_str());
    }
    ShowRow(row);
    modified_ = true;
}

void CMetadataPage::OnKey(wxKeyEvent& event) {
    // Other keys, microscope mode and a selection of none or several rows are left to the control,
    // which keeps its normal keyboard handling.
    if (event.GetKeyCode() != WXK_DELETE || !astronomy_ || list_->GetSelectedItemCount() != 1) {
        event.Skip();
        return;
    }
    const long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    const uintptr_t data = list_->GetItemData(row);
    // Only user keywords can be deleted, not built-in items or the adding row.
    if (data == kMetadataAddRow || data > kMaxFitsCustomKeys) return;
    if (wxMessageBox(MetaText("ids_deleteitem"), wxTheApp->GetAppDisplayName(), wxYES_NO | wxICON_QUESTION,
                     this) != wxYES)
        return;
    {
        std::lock_guard<std::mutex> hold(metadata_.Lock());
        metadata_.RemoveCustomKey(data - 1);
    }
    // A full refill is needed because later keywords move up: after deleting the second, the
    // former third must carry 2 instead of 3, or its row would point at the wrong entry.
    Fill();
    list_->EnsureVisible(row > 0 ? row - 1 : 0);
    modified_ = true;
}

// Both texts are packed under one lock, so they describe the same state of the list. The callback
// runs after the lock is released, because the mutex is not recursive and a slow store would block
// other threads. The modified mark is cleared even when no callback is set.
void CMetadataPage::Apply() {
    std::vector<uint8_t> values;
    std::vector<uint8_t> customKeys;
    {
        std::lock_guard<std::mutex> hold(metadata_.Lock());
        values = metadata_.SaveValues();
        customKeys = metadata_.SaveCustomKeys();
    }
    if (store_) store_(std::move(values), std::move(customKeys));
    modified_ = false;
}
