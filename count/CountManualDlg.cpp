// CountManualDlg.cpp - the manual counting dialog: its category list, buttons, marks and exports.
#include "count/CountManualDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dc.h>
#include <wx/sizer.h>

#include <algorithm>

#include "commands/CommandNames.h"
#include "count/CountListEditing.h"
#include "count/CountManualAddDlg.h"
#include "count/CountPresetBlob.h"
#include "count/CountPresetManagerDlg.h"
#include "count/CountViewHost.h"
#include "count/ManualMarkerShape.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/registry/Utf16Text.h"

namespace {

// Keeps the manual counting categories and their marks while the dialog exists. The host's list is
// swapped in by TakeCategories and handed back by LetViewGo, which both the destructor and a move
// to another view go through. Button handlers and the view's clicks change the one category
// vector, then reload the list and tell the host that the marks changed, where the image is
// affected. The host later has the marks painted through DrawMarkers, which only reads. Presets
// hold category definitions without marks and pass through the host's profile as one block of
// bytes.
constexpr const char* kManualPresetSection = "CountManual";
constexpr const char* kManualPresetValue = "save";
constexpr const char* kManualPresetExtension = ".cmpst";
constexpr int kMarkerBaseDpi = 96;
constexpr int kMarkerPointsPerInch = 72;
constexpr int kMarkerPercent = 100;
// A number's font is this many levels larger than its marker.
constexpr int kNumberFontLevels = 5;

CCountManualDlg* g_openManualDlg = nullptr;

// Computes value * num / den, rounded to nearest with halves away from zero: 7 * 1 / 2 gives 4 and
// -7 * 1 / 2 gives -4. The product is taken in 64 bits so that large coordinates times a zoom
// factor do not overflow. The denominator must be positive, since half of it is added or
// subtracted by the product's sign alone.
int MarkerMulDiv(int value, int num, int den) {
    const int64_t product = int64_t(value) * num;
    return int((product >= 0 ? product + den / 2 : product - den / 2) / den);
}

// The lowest byte is red, then green, then blue, so 0x0000FF is pure red and 0xFF0000 pure blue.
wxColour MarkerColour(uint32_t colour) {
    return wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

}  // namespace

CCountManualDlg::CCountManualDlg(ManualCountHost* host)
    // Owned by the main frame, so that it outlives the view it leaves for another.
    : wxDialog(wxGetTopLevelParent(host->ManualCountWindow()), wxID_ANY, "Manual Count", wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      host_(host) {
    g_openManualDlg = this;
    TakeCategories();
    // A setting never stored reads as 0, so numbering starts switched off.
    showSequence_ = host_->ReadManualProfile("showSeq").value_or(0) != 0;

    list_ = new CCountManualListCtrl(this, kListId);
    auto* add = new wxButton(this, kAddId, "Add...");
    auto* remove = new wxButton(this, kDeleteId, "Delete");
    auto* reset = new wxButton(this, kResetId, "Reset");
    auto* preset = new wxButton(this, kPresetId, "Preset");
    eraseButton_ = new wxToggleButton(this, kEraseId, "Erase");
    auto* exportButton = new wxButton(this, kExportId, "Export");
    auto* sequence = new wxCheckBox(this, kShowSequenceId, "Show the sequence");
    sequence->SetValue(showSequence_);
    auto* close = new wxButton(this, wxID_CANCEL, "Close");

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (wxWindow* b :
         std::initializer_list<wxWindow*>{add, remove, reset, preset, eraseButton_, exportButton})
        buttons->Add(b, 0, wxEXPAND | wxBOTTOM, FromDIP(4));
    buttons->AddStretchSpacer();
    buttons->Add(close, 0, wxEXPAND);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(list_, 1, wxEXPAND | wxALL, FromDIP(5));
    top->Add(buttons, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, FromDIP(5));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 1, wxEXPAND);
    sizer->Add(sequence, 0, wxLEFT | wxBOTTOM, FromDIP(5));
    SetSizer(sizer);

    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); });
    preset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPresetButton(); });
    eraseButton_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& e) { SetErase(e.IsChecked()); });
    exportButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnExportButton(); });
    sequence->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        showSequence_ = e.IsChecked();
        host_->WriteManualProfile("showSeq", showSequence_ ? 1 : 0);
        host_->ManualMarksChanged();
    });
    // A modeless wxDialog would by default only be hidden on closing. Destroy leads to the
    // destructor, which hands the marks back to the view; the Close button, with wxID_CANCEL,
    // needs the same.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Destroy(); }, wxID_CANCEL);
    lingo_dialog(this, "IDD_COUNT_MANUAL");
    // Never smaller than its translated controls need, so Export and Close stay on the dialog.
    wxSize size = FromDIP(wxSize(480, 240));
    size.IncTo(GetBestSize());
    SetSize(size);
    LoadStoredPresets();
    FillCategoryList();
    UpdateButtons();
}

CCountManualDlg::~CCountManualDlg() {
    // Destroy can delay the deletion, so a newer dialog may have registered itself by now; its
    // pointer must stay.
    if (g_openManualDlg == this) g_openManualDlg = nullptr;
    LetViewGo();
}

CCountManualDlg* CCountManualDlg::Open() {
    return g_openManualDlg;
}

// The swap moves the marks without copying and leaves the host with whatever the dialog held. That
// must be an empty list, as it is in the constructor and right after LetViewGo. The last
// definitions carry no marks, so a view without categories starts with counts of zero.
void CCountManualDlg::TakeCategories() {
    categories_.swap(host_->ManualCategories());
    if (categories_.empty()) categories_ = LastManualCountCategories();
}

// The order matters: the definitions are copied while the dialog still has them, then the swap
// returns the full list. The clear drops what came back from the host, so that the next
// TakeCategories gives the next view an empty list. The host pointer still names the old view
// afterwards, and AttachView replaces it.
void CCountManualDlg::LetViewGo() {
    // The definitions seed the next dialog or view; the marks go back to the view.
    LastManualCountCategories() = categories_;
    for (CountManualCategory& category : LastManualCountCategories())
        category.marks.clear();
    categories_.swap(host_->ManualCategories());
    categories_.clear();
    host_->ManualDialogGone();
    host_->ManualMarksChanged();
}

void CCountManualDlg::AttachView(ManualCountHost* host) {
    if (host == host_) return;
    LetViewGo();
    host_ = host;
    TakeCategories();
    // Keeps the same position current where it exists: index 4 becomes 1 in a view with two
    // categories, and -1 in one with none.
    current_ = std::min(current_, int(categories_.size()) - 1);
    FillCategoryList();
    UpdateButtons();
    host_->ManualMarksChanged();
}

std::unique_ptr<wxMenu> CCountManualDlg::BuildExportMenu() {
    auto menu = std::make_unique<wxMenu>();
    menu->Append(kCmdCountManualExcel, "Export to Microsoft &Excel");
    menu->Append(kCmdCountManualClipboard, "Export to &Clipboard");
    menu->Append(kCmdCountManualImage, "Export to &Image");
    return menu;
}

std::unique_ptr<wxMenu> CCountManualDlg::BuildPresetMenu() const {
    auto menu = std::make_unique<wxMenu>();
    menu->Append(kCmdCountPresetSave, "&Save...")->Enable(!categories_.empty());
    menu->Append(kCmdCountPresetManagement, "&Management...");
    menu->AppendSeparator();
    for (size_t i = 0; i < presets_.size() && i < kMostCountPresets; ++i) {
        wxString label = wxString::FromUTF8(registry::Utf16ToUtf8(presets_[i].name));
        // A single ampersand would mark a menu shortcut; doubled, "R&D" is shown as written.
        label.Replace("&", "&&");
        // The command id carries the preset's index, which OnPresetButton gets back by subtracting
        // the first id. The loop's limit keeps the ids inside that range.
        menu->Append(kCmdFirstCountPreset + int(i), label);
    }
    return menu;
}

// When nothing usable is stored the present list is left untouched, so a caller that wants it
// replaced in any case must clear it first, as ManagePresets does.
void CCountManualDlg::LoadStoredPresets() {
    const std::optional<std::vector<uint8_t>> stored =
        host_->ManualPresetHost()->ReadCountProfileBytes(kManualPresetSection, kManualPresetValue);
    // A value no longer than the signature and the digest holds no list to read.
    if (!stored || stored->size() <= kManualContainerSeal) return;
    presets_ =
        ReadPresetContainer(std::string_view(reinterpret_cast<const char*>(stored->data()), stored->size()));
}

// The whole list is written each time in place of the old value, so the caller passes every preset
// that is to remain.
void CCountManualDlg::StorePresets(const std::vector<CountManualPreset>& presets) {
    const std::string bytes = WritePresetContainer(presets);
    host_->ManualPresetHost()->WriteCountProfileBytes(kManualPresetSection, kManualPresetValue,
                                                      std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void CCountManualDlg::OnPresetButton() {
    std::unique_ptr<wxMenu> menu = BuildPresetMenu();
    wxWindow* button = FindWindow(kPresetId);
    // The button's position is relative to the dialog, as the menu's must be, so the menu drops
    // from the button's lower edge. A menu dismissed without a choice returns an id that matches
    // no branch.
    const int command =
        GetPopupMenuSelectionFromUser(*menu, button->GetPosition() + wxPoint(0, button->GetSize().y));
    if (command == kCmdCountPresetSave)
        SavePreset();
    else if (command == kCmdCountPresetManagement)
        ManagePresets();
    else if (command >= kCmdFirstCountPreset && command <= kCmdLastCountPreset)
        LoadPreset(size_t(command - kCmdFirstCountPreset));
}

void CCountManualDlg::SavePreset() {
    if (presets_.size() >= kMostCountPresets || categories_.empty()) return;
    std::vector<std::u16string> names;
    for (const CountManualPreset& preset : presets_)
        names.push_back(preset.name);
    // The names already in use go along with the question; no value in return means that nothing
    // is saved.
    const std::optional<std::u16string> name =
        host_->ManualPresetHost()->AskCountPresetName(this, u"", names);
    if (!name) return;
    CountManualPreset preset{*name, {}};
    // Only name, colour, size and shape are kept; the marks belong to one image and stay out of
    // the preset.
    for (const CountManualCategory& category : categories_)
        preset.categories.push_back({category.name, category.colour, category.size, category.shape});
    presets_.push_back(std::move(preset));
    StorePresets(presets_);
}

// Replaces all categories, and with them every mark in the dialog; nothing is merged. An index
// past the stored presets changes nothing.
void CCountManualDlg::LoadPreset(size_t index) {
    if (index >= presets_.size()) return;
    categories_.clear();
    for (const CountManualSaveV2& saved : presets_[index].categories)
        categories_.push_back({saved.name, saved.colour, saved.size, saved.shape, {}});
    // The old marks go from the screen at once and no category is current.
    current_ = -1;
    FillCategoryList();
    UpdateButtons();
    host_->ManualMarksChanged();
}

void CCountManualDlg::ManagePresets() {
    CCountPresetManager<CountManualPreset> manager(this, host_->ManualPresetHost(), kManualPresetExtension,
                                                   presets_, WritePresetContainer, ReadPresetContainer);
    // The host hears false before the modal dialog and true after it, whatever the answer, so no
    // return may come between the two calls.
    host_->ManualModalStep(false);
    const int answer = manager.ShowModal();
    host_->ManualModalStep(true);
    if (answer != wxID_OK) return;
    StorePresets(manager.Presets());
    // The list is read back from storage so that it matches what the next dialog will load.
    // Without the clear, an unreadable short value would leave the former presets in the menu.
    presets_.clear();
    LoadStoredPresets();
}

// The list control keeps no copy of the categories; it reads them from this dialog, so this must
// follow a change of their number, their marks or the current one.
void CCountManualDlg::FillCategoryList() {
    list_->Reload();
}

void CCountManualDlg::UpdateButtons() {
    const bool current = current_ >= 0;
    FindWindow(kDeleteId)->Enable(current);
    FindWindow(kResetId)->Enable(current);
    FindWindow(kExportId)->Enable(!categories_.empty());
}

void CCountManualDlg::SetCurrent(int index) {
    current_ = index;
    // Choosing a category ends erasing, so the next click of the view adds a mark. Taking the
    // current one away with -1 leaves the erase mode as it was.
    if (index >= 0) SetErase(false);
    FillCategoryList();
    UpdateButtons();
}

void CCountManualDlg::SetErase(bool on) {
    erase_ = on;
    // Setting the value of a toggle button from code sends no event, so this does not call itself
    // again when the change comes from SetCurrent.
    eraseButton_->SetValue(on);
    if (on && current_ >= 0) {
        current_ = -1;
        FillCategoryList();
        UpdateButtons();
    }
}

// The result tells the list whether its row needs repainting. The host is not told, because names
// are not drawn over the image.
bool CCountManualDlg::RenameCategory(size_t index, const std::u16string& name) {
    if (index >= categories_.size() || name.empty() || categories_[index].name == name) return false;
    categories_[index].name = name;
    return true;
}

bool CCountManualDlg::RecolourCategory(size_t index, uint32_t colour) {
    if (index >= categories_.size() || categories_[index].colour == colour) return false;
    categories_[index].colour = colour;
    host_->ManualMarksChanged();
    return true;
}

void CCountManualDlg::OnAdd() {
    // The number of categories picks the palette entry: with three present, the new one is offered
    // entry 3, counted from zero.
    const auto proposed = uint32_t(CountPaletteColour(categories_.size()));
    CCountManualAddDlg add(this, host_, proposed);
    host_->ManualModalStep(false);
    const int answer = add.ShowModal();
    host_->ManualModalStep(true);
    if (answer != wxID_OK) return;
    categories_.push_back(add.TakeCategory());
    current_ = int(categories_.size()) - 1;
    FillCategoryList();
    UpdateButtons();
}

void CCountManualDlg::OnDelete() {
    if (current_ < 0 || size_t(current_) >= categories_.size()) return;
    categories_.erase(categories_.begin() + current_);
    // The next category slides into the erased position; without this reset it would silently
    // become the current one.
    current_ = -1;
    FillCategoryList();
    UpdateButtons();
    host_->ManualMarksChanged();
}

// Clears the marks of the current category only; its definition stays and it remains current.
void CCountManualDlg::OnReset() {
    if (current_ >= 0 && size_t(current_) < categories_.size()) {
        categories_[size_t(current_)].marks.clear();
        FillCategoryList();
    }
    host_->ManualMarksChanged();
}

void CCountManualDlg::OnExportButton() {
    std::unique_ptr<wxMenu> menu = BuildExportMenu();
    wxWindow* button = FindWindow(kExportId);
    const int command =
        GetPopupMenuSelectionFromUser(*menu, button->GetPosition() + wxPoint(0, button->GetSize().y));
    // With no categories no export starts, whichever item was picked.
    if (categories_.empty()) return;
    if (command == kCmdCountManualExcel)
        host_->ManualCountToWorkbook(categories_);
    else if (command == kCmdCountManualClipboard)
        host_->ManualCountToClipboard(ManualCountText(categories_));
    else if (command == kCmdCountManualImage)
        host_->ManualCountToImage();
}

// The mark goes to the end of its category, and that position is its number in the drawn sequence.
// In erase mode or without a current category the click is ignored.
void CCountManualDlg::AddMark(ManualMark at) {
    if (erase_ || current_ < 0 || size_t(current_) >= categories_.size()) return;
    categories_[size_t(current_)].marks.push_back(at);
    FillCategoryList();
    host_->ManualMarksChanged();
}

void CCountManualDlg::EraseAt(int32_t x, int32_t y, int dpi,
                              const std::function<void(const ManualMark&, int32_t*, int32_t*)>& display) {
    // Outside erase mode the marks are not even searched, and a click that removes nothing causes
    // no redraw.
    if (!erase_ || !EraseManualMarks(categories_, x, y, dpi, display)) return;
    FillCategoryList();
    host_->ManualMarksChanged();
}

void CCountManualDlg::DrawMarkers(wxDC& dc, int originX, int originY, int num, int den, int weight,
                                  int percent, int dpi) const {
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (const CountManualCategory& category : categories_) {
        if (category.marks.empty()) continue;
        const wxColour colour = MarkerColour(category.colour);
        dc.SetBrush(wxBrush(colour));
        dc.SetPen(category.shape == kSquareMarker ? *wxTRANSPARENT_PEN : wxPen(colour));
        dc.SetTextForeground(colour);
        // Half the marker's side in pixels. Size 4 at 150 percent gives 6, and at 192 dpi 12, so
        // the marker reaches 12 pixels each way from its point. The zoom num/den moves the points
        // but does not enter here.
        const int h = MarkerMulDiv(MarkerMulDiv(category.size, percent, kMarkerPercent), dpi, kMarkerBaseDpi);
        // The font height counts in points, 72 to the inch. For size 4 at 150 percent, 9 becomes
        // 13.5, rounded to 14, and at 192 dpi 37 pixels.
        const int g = MarkerMulDiv(MarkerMulDiv(category.size + kNumberFontLevels, percent, kMarkerPercent),
                                   dpi, kMarkerPointsPerInch);
        if (showSequence_) {
            wxFont font = *wxNORMAL_FONT;
            // Width 0 lets the system choose the matching width, while a height of 0 would not ask
            // for a real size, hence at least 1.
            font.SetPixelSize(wxSize(0, std::max(g, 1)));
            font.SetNumericWeight(weight);
            dc.SetFont(font);
        }
        // Numbers are not stored but counted at each drawing, starting at 1 in every category, so
        // after a mark is removed the later ones move up without a gap.
        unsigned sequence = 0;
        for (const ManualMark& mark : category.marks) {
            const int x = originX + MarkerMulDiv(mark.x, num, den);
            const int y = originY + MarkerMulDiv(mark.y, num, den);
            DrawManualMarkerShape(dc, category.shape, x - h, y - h, x + h, y + h);
            ++sequence;
            if (!showSequence_) continue;
            const wxString number = wxString::Format("%u", sequence);
            const wxSize extent = dc.GetTextExtent(number);
            // The text starts 2 * h right of the point, which leaves a gap of h beside the marker:
            // with h = 12 the marker ends at x + 12 and the number begins at x + 24, centred on
            // the point's height.
            dc.DrawText(number, x + 2 * h, y - extent.y / 2);
        }
    }
}
