// NoseDialog.cpp - the Nosepieces dialog: its lists, the objective count and names, and OK applying them.
#include "camera/optics/NoseDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>

#include "camera/CameraPane.h"
#include "camera/optics/NoseGroup.h"
#include "camera/optics/SerialPorts.h"
#include "measure/layers/CalibrateDlg.h"
#include "measure/layers/MagnificationTable.h"
#include "measure/objects/MeasureSettings.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/lingo/Utf.h"
#include "view/NameDlg.h"

namespace {

// Edits a private copy of the nosepiece configuration in a modeless dialog and makes it current on
// OK. The constructor fills the controls from the copy, and the count field, renaming and
// calibration then write into it. OK moves the copy out, dismisses the dialog and hands the copy
// to ApplyNoseConfig, which replaces the current configuration, refreshes the pane and saves;
// Cancel and closing drop it. One static pointer records the open dialog, and the nosepiece group
// reads it to decide whether its own calibration is allowed, so it has to be cleared before the
// pane is refreshed.
constexpr int kFewestPositions = 2;
constexpr int kMostPositions = 9;
// Used when the configuration has no positions yet: the first OnCountChanged then creates "#1" to
// "#5".
constexpr int kNewConfigPositions = 5;
// One more than the longest accepted name: AcceptName cuts a name of 128 or more characters to
// 127.
constexpr int kNameCapacity = 128;

// Set by the constructor and cleared by Dismiss or the destructor. Both first compare it with
// this, because a dismissed dialog is deleted later and must not clear the entry of a newer one.
CNoseDlg*& OpenDialog() {
    static CNoseDlg* open = nullptr;
    return open;
}

wxString NoseLingo(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

void NoseMessage(wxWindow* parent, const wxString& text, long icon) {
    wxMessageBox(text, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | icon, parent);
}

// Order counts, and lists of different length are unequal because std::equal gets both end
// iterators.
bool SamePositions(const std::vector<NosePosition>& a, const std::vector<NosePosition>& b) {
    // A NaN resolution never equals anything.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const NosePosition& x, const NosePosition& y) {
                          return x.name == y.name && x.unit == y.unit && x.resolution == y.resolution;
                      });
}

// Growing from 3 to 5 positions gives the new ones "#4" and "#5"; names already present stay as
// they are.
void NameUnnamedPositions(NoseConfig& config) {
    for (size_t i = 0; i < config.positions.size(); ++i)
        if (config.positions[i].name.empty()) config.positions[i].name = "#" + std::to_string(i + 1);
}

// Compares unit by unit, so the lengths must match; a letter whose other case takes two letters is
// not matched.
bool SameIgnoringCase(const std::u16string& a, const std::u16string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return std::towlower(x) == std::towlower(y); });
}

// An objective's name: unique among the positions and no magnification's name in any letter case.
class CNoseNameDlg : public CNameDlg {
  public:
    // The configuration is held by reference and must outlive the dialog; index must be a valid
    // position, as it is used here unchecked.
    CNoseNameDlg(wxWindow* parent, NoseConfig& config, int index)
        : CNameDlg(parent, wxString::FromUTF8(config.positions[size_t(index)].name), kNameCapacity, true),
          config_(config),
          index_(index) {}

  protected:
    // On success the name is written straight into the caller's configuration; on refusal the
    // configuration stays untouched.
    bool AcceptName() override {
        wxString name = Name();
        if (int(name.length()) >= Capacity()) name.Truncate(size_t(Capacity() - 1));
        const std::string utf8 = name.utf8_string();
        const std::u16string wide = Utf8ToUtf16(utf8);
        bool taken = false;
        // The position's own entry is skipped so that its name can be kept. This comparison is
        // exact: "10x" and "10X" may both be objectives, while the magnification check below
        // treats them as the same name.
        for (size_t i = 0; i < config_.positions.size(); ++i)
            taken = taken || (int(i) != index_ && config_.positions[i].name == utf8);
        // Table entries with an empty name are passed over and never count as taken.
        for (const MagnificationRecord& entry : MagnificationTable())
            if (entry.name[0]) taken = taken || SameIgnoringCase(entry.name, wide);
        if (taken) {
            wxString text = NoseLingo("ids_calibratedlgmagnificationexists");
            text.Replace("%s", name);
            NoseMessage(this, text, wxICON_ERROR);
            return false;
        }
        config_.positions[size_t(index_)].name = utf8;
        SetAcceptedName(name);
        return true;
    }

  private:
    NoseConfig& config_;
    int index_;
};

}  // namespace

// An index outside the list gives an empty text. A resolution of 0.5 with 2 decimals gives "0.50",
// and a request for 8 decimals is cut to 6.
std::string FormatNosePositionValue(const NoseConfig& config, int index, int decimals) {
    if (index < 0 || index >= int(config.positions.size())) return {};
    const double resolution = config.positions[size_t(index)].resolution;
    // Written as a negated comparison so that NaN gives an empty text as well as zero and negative
    // values.
    if (!(resolution > 0)) return {};
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 6), resolution);
    return text;
}

// Takes the configuration by value so that it can be moved into place; a copy of the old one is
// kept to find out what changed.
bool ApplyNoseConfig(NoseConfig edited, const NoseApplyHooks& hooks) {
    std::optional<NoseConfig>& current = CurrentNoseConfig();
    const NoseConfig old = current.value_or(NoseConfig{});
    // Without a current configuration even an empty edited one is stored and saved. The early
    // return leaves an open port alone, since OnConfigChanged is not called.
    if (current && edited.port == old.port && edited.vendor == old.vendor &&
        edited.electric == old.electric && SamePositions(edited.positions, old.positions))
        return true;
    // Has to be read before the assignment below overwrites the configuration it describes.
    const bool wasComplete = IsNoseConfigComplete(current);
    current = std::move(edited);
    // The protocol follows from the vendor and must be set before OnConfigChanged, which reopens
    // the port using it.
    CurrentNoseProtocol() = FindNoseProtocol(current->vendor);
    const bool complete = IsNoseConfigComplete(current);
    // When completeness flips, the pane is rebuilt and the magnification list is told even if the
    // positions are equal. Otherwise the list is told only about changed positions, so a new port
    // alone causes neither.
    if (wasComplete != complete) {
        if (hooks.pane) {
            hooks.pane->RequestRebuild();
            hooks.pane->RebuildGroups();
        }
        if (hooks.magnificationListChanged) hooks.magnificationListChanged();
    } else if (!SamePositions(current->positions, old.positions) && hooks.magnificationListChanged) {
        hooks.magnificationListChanged();
    }
    const bool saved = SaveNoseConfig();
    // The group is fetched after a possible rebuild, because the rebuild may have replaced it.
    if (hooks.pane)
        if (CCameraNoseDlg* group = hooks.pane->NoseGroup()) group->OnConfigChanged();
    return saved;
}

CNoseDlg* CNoseDlg::Open() {
    return OpenDialog();
}

// Creates the controls first, then fills them from the working copy, and binds most handlers last
// so that filling does not trigger them.
CNoseDlg::CNoseDlg(wxWindow* parent, const std::string& maker, NoseApplyHooks hooks)
    : wxDialog(parent, wxID_ANY, "Nosepieces", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      working_(CurrentNoseConfig().value_or(NoseConfig{})),
      hooks_(std::move(hooks)) {
    OpenDialog() = this;
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 6, 6);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "Vendor:"), 0, wxALIGN_CENTER_VERTICAL);
    vendors_ = new wxChoice(this, kNoseVendorList);
    grid->Add(vendors_, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Type:"), 0, wxALIGN_CENTER_VERTICAL);
    type_ = new wxChoice(this, kNoseTypeList);
    grid->Add(type_, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Port:"), 0, wxALIGN_CENTER_VERTICAL);
    ports_ = new wxComboBox(this, kNosePortList);
    grid->Add(ports_, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Objectives:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* countRow = new wxBoxSizer(wxHORIZONTAL);
    count_ = new wxTextCtrl(this, kNoseCountEdit, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(40, -1)));
    auto* spin = new wxSpinButton(this, kNoseCountSpin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    countRow->Add(count_, 0, wxALIGN_CENTER_VERTICAL);
    countRow->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
    countRow->AddStretchSpacer();
    countRow->Add(new wxButton(this, kNoseRename, "Rename..."), 0, wxALIGN_CENTER_VERTICAL);
    countRow->Add(new wxButton(this, kNoseCalibrate, "Calibrate..."), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    grid->Add(countRow, 1, wxEXPAND);
    column->Add(grid, 0, wxEXPAND | wxALL, 8);
    list_ = new wxListCtrl(this, kNosePositionList, wxDefaultPosition, FromDIP(wxSize(360, 200)),
                           wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    column->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    column->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_CENTER | wxALL, 8);
    SetSizerAndFit(column);
    lingo_dialog(this, "IDD_NOSE");

    // Item 0 means no vendor and has an empty key. Each vendor appended later also adds its key,
    // so a selection index can be used directly in vendorKeys_.
    vendors_->Append(wxString::Format("%s (%s)", NoseLingo("ids_na"), NoseLingo("ids_dis")));
    vendorKeys_.emplace_back();
    const LingoLanguage* language = lingo_current();
    for (const NoseVendorItem& item : BuildNoseVendorList(
             maker, language && language->code ? Utf16ToUtf8(language->code) : std::string())) {
        vendors_->Append(wxString::FromUTF8(item.name));
        vendorKeys_.push_back(item.key);
    }
    // The search starts after item 0; a stored vendor that is not listed ends up on item 0.
    const auto vendor = std::find(vendorKeys_.begin() + 1, vendorKeys_.end(), working_.vendor);
    vendors_->SetSelection(vendor == vendorKeys_.end() ? 0 : int(vendor - vendorKeys_.begin()));

    for (const std::string& port : EnumerateSerialPorts())
        ports_->Append(wxString::FromUTF8(port));
    // The stored port is matched exactly: a name that only begins another stays its own item.
    if (!working_.port.empty()) {
        const wxString port = wxString::FromUTF8(working_.port);
        int index = ports_->FindString(port, true);
        // A stored port that is not among the enumerated ones is added, so it stays selected and
        // OK keeps it.
        if (index == wxNOT_FOUND) index = ports_->Append(port);
        ports_->SetSelection(index);
    }

    type_->Append(NoseLingo("ids_elc"));
    type_->Append(NoseLingo("ids_mau"));
    // Index 0 is motorised and 1 manual; OnOk reads the choice back by the same order.
    type_->SetSelection(working_.electric ? 0 : 1);

    // One digit is enough for the largest count, 9, and it keeps the number far from overflowing
    // std::stoi.
    count_->SetMaxLength(1);
    const int positions = working_.positions.empty() ? kNewConfigPositions : int(working_.positions.size());
    count_->ChangeValue(std::to_string(positions));
    spin->SetRange(kFewestPositions, kMostPositions);
    spin->SetValue(std::clamp(positions, kFewestPositions, kMostPositions));
    // SetValue, unlike ChangeValue, sends a text event, so the arrows go through OnCountChanged
    // just like typing.
    spin->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) { count_->SetValue(std::to_string(e.GetPosition())); });

    // Two equal columns with room left for a vertical scroll bar: a client width of 360, a margin
    // of 4 and a bar of 17 give (360 - 4 - 17) / 2 = 169.
    const int width =
        (list_->GetClientSize().x - FromDIP(4) - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X)) / 2;
    list_->AppendColumn(NoseLingo("ids_name"), wxLIST_FORMAT_LEFT, width);
    list_->AppendColumn(NoseLingo("ids_res"), wxLIST_FORMAT_CENTER, width);

    FindWindow(kNoseRename)->Disable();
    FindWindow(kNoseCalibrate)->Disable();
    // OnCountChanged does nothing until this is set. The direct call that follows creates missing
    // positions and fills the list, which needs both columns in place.
    initialised_ = true;
    OnCountChanged();
    count_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnCountChanged(); });
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateRename(); });
    list_->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateRename(); });
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnRename(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnRename(); }, kNoseRename);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCalibrate(); }, kNoseCalibrate);
    // OK, Cancel and the close event are handled without Skip, so wxDialog's own handling does not
    // run and the dialog goes only through Dismiss.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Dismiss(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Dismiss(); });
    CentreOnParent();
}

// Covers a dialog deleted without Dismiss, for example together with its parent window.
CNoseDlg::~CNoseDlg() {
    if (OpenDialog() == this) OpenDialog() = nullptr;
}

void CNoseDlg::OnCountChanged() {
    if (!initialised_) return;
    const std::string text = count_->GetValue().utf8_string();
    // Only plain digits pass, so a sign or a space is refused before std::stoi sees it. A refused
    // text leaves the positions and the list as they were.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        count_->SetFocus();
        NoseMessage(this, NoseLingo("ids_integerinvalid"), wxICON_INFORMATION);
        return;
    }
    const int n = std::stoi(text);
    if (n < kFewestPositions || n > kMostPositions) {
        count_->SetFocus();
        wxString range = NoseLingo("ids_intminmax");
        // With false only the first match is replaced, so the first "%d" becomes 2 and the next
        // call fills the second with 9.
        range.Replace("%d", std::to_string(kFewestPositions), false);
        range.Replace("%d", std::to_string(kMostPositions), false);
        NoseMessage(this, range, wxICON_INFORMATION);
        return;
    }
    if (n != int(working_.positions.size())) {
        // Shrinking drops the last positions with their names and calibrations. Going from 5 to 3
        // and back to 5 brings new default entries "#4" and "#5", not the old ones.
        working_.positions.resize(size_t(n));
        NameUnnamedPositions(working_);
    }
    // Rows are removed or added only at the end, so the remaining rows keep their text and
    // selection.
    while (list_->GetItemCount() > n)
        list_->DeleteItem(list_->GetItemCount() - 1);
    const int decimals = GetMeasureSettings().decimals;
    while (list_->GetItemCount() < n) {
        const int row = list_->GetItemCount();
        list_->InsertItem(row, wxString::FromUTF8(working_.positions[size_t(row)].name));
        list_->SetItem(row, 1, wxString::FromUTF8(FormatNosePositionValue(working_, row, decimals)));
    }
}

// Both actions work on a single row, so no selection or several selected rows disable them.
void CNoseDlg::UpdateRename() {
    const bool one = list_->GetSelectedItemCount() == 1;
    FindWindow(kNoseRename)->Enable(one);
    FindWindow(kNoseCalibrate)->Enable(one && NoseLiveFrameExists());
}

void CNoseDlg::Dismiss() {
    // Must come before the calibration is closed: from here on a late result finds its weak
    // pointer expired and leaves the dialog alone.
    alive_.reset();
    // A calibration of the dialog's copy has nothing left to store into.
    CloseNoseCalibration(this);
    if (OpenDialog() == this) OpenDialog() = nullptr;
    // Destroy normally only queues the dialog for deletion, so hooks_ can still be read below. The
    // open pointer is cleared by then, so the group sees no open dialog.
    Destroy();
    if (hooks_.pane) hooks_.pane->UpdateNoseCalibrateButton();
}

void CNoseDlg::OnCalibrate() {
    if (list_->GetSelectedItemCount() != 1) return;
    const int row = int(list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
    if (row < 0 || row >= int(working_.positions.size())) return;
    // The callback keeps a weak pointer and tests it before using this. It checks the row again
    // too, because the count may have been lowered while the calibration was open.
    const std::weak_ptr<int> alive = alive_;
    const CalibrationPosition position{working_.positions[size_t(row)].name,
                                       [this, alive, row](double resolution, const std::u16string& unit) {
                                           if (alive.expired() || row >= int(working_.positions.size()))
                                               return;
                                           // The result goes into the working copy only; it
                                           // reaches the current configuration with OK and is lost
                                           // with Cancel.
                                           working_.positions[size_t(row)].resolution = resolution;
                                           working_.positions[size_t(row)].unit = Utf16ToUtf8(unit);
                                           list_->SetItem(row, 1,
                                                          wxString::FromUTF8(FormatNosePositionValue(
                                                              working_, row, GetMeasureSettings().decimals)));
                                       },
                                       this};
    OpenNoseCalibration(position);
}

// Also reached by activating a row, which does not pass through the button, so the selection is
// checked again here.
void CNoseDlg::OnRename() {
    if (list_->GetSelectedItemCount() != 1) return;
    const int row = int(list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
    if (row < 0 || row >= int(working_.positions.size())) return;
    // The name dialog writes the accepted name into working_ itself; only the list text is left to
    // update.
    CNoseNameDlg names(this, working_, row);
    if (names.ShowModal() == wxID_OK)
        list_->SetItemText(row, wxString::FromUTF8(working_.positions[size_t(row)].name));
}

void CNoseDlg::OnOk() {
    const int vendor = vendors_->GetSelection();
    // Item 0 and no selection (-1) both store an empty vendor.
    working_.vendor = vendor > 0 ? vendorKeys_[size_t(vendor)] : std::string();
    // The chosen item's text, or what the user typed.
    working_.port = ports_->GetValue().utf8_string();
    working_.electric = type_->GetSelection() == 0;
    // Everything needed later is moved or copied into locals first. Applying may show a message
    // box, during which the dismissed dialog may be deleted, so no member may be used after
    // Dismiss.
    NoseConfig edited = std::move(working_);
    NoseApplyHooks hooks = hooks_;
    wxWindow* parent = GetParent();
    Dismiss();
    if (!ApplyNoseConfig(std::move(edited), hooks))
        NoseMessage(parent, NoseLingo("ids_nosesavefailed"), wxICON_WARNING);
    // A rebuilt pane has a new nosepiece group, which looks at the dialog once more.
    if (hooks.pane) hooks.pane->UpdateNoseCalibrateButton();
}
