// CountColorCubeDlg.cpp - picking colour boxes, the tolerance edits and their spin buttons, the
// averaging window and the hand-back to the counting dialog.
#include "count/CountColorCubeDlg.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <algorithm>
#include <utility>

#include "controls/SvgBitmap.h"
#include "count/CountAutoDlg.h"
#include "count/CountOptionDlg.h"
#include "count/CountViewHost.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/picfile/DibLayout.h"
#include "platform/registry/Utf16Text.h"

namespace {

// Collects colour boxes for one counting category and previews them on the image after each pick.
// A pick enters through AddColorAtPoint, which appends a box to table_; GetMethodRecord wraps the
// table and RunPreview hands it to the view with the class filter. The constructor works out the
// image depth before it reads the tolerances, because their limits depend on it, and binds the
// handlers last. A non-null owner_ also means that a result is still due: Finish or the destructor
// takes the pointer, reports once to the counting dialog and leaves null behind.
constexpr const char* kSection = "CountColorCubeDlg";
constexpr const char* kColorCubePresetExtension = ".ccpst";
constexpr int kDefaultAverage = 1;
constexpr int kSmallIcon = 16;
constexpr int kPlusPipetteIcon = 492;
constexpr int kMinusPipetteIcon = 493;
constexpr int kLargestAverage = 2;
constexpr const char* kToleranceNames[] = {"tr%d", "tg%d", "tb%d"};
constexpr const char* kChannelLabels[] = {"R:", "G:", "B:"};

// An unsigned decimal number as a whole; none for anything else (an empty text too).
std::optional<int32_t> UnsignedNumber(const wxString& text) {
    // Nine digits reach at most 999999999, which fits int32_t, while ten could pass 2147483647;
    // the loop therefore needs no overflow check.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int32_t value = 0;
    for (wxUniChar c : text) {
        // One foreign character refuses the whole text, so "-5", "1.5" and " 5" all give none.
        if (c < '0' || c > '9') return std::nullopt;
        // "120" builds up as 1, 12, 120; leading zeros drop out, so "007" gives 7.
        value = value * 10 + int32_t(c - '0');
    }
    return value;
}

// Serves as the length limit of an edit: 255 gives 3 and 65535 gives 5.
int DigitsOf(int32_t value) {
    return int(std::to_string(value).size());
}

}  // namespace

CCountColorCubeDlg::CCountColorCubeDlg(CCountAutoDlg* owner, int index, const std::u16string& name,
                                       uint32_t colour, const CountOptions& options,
                                       std::vector<ColorRangeEntry> table)
    : wxDialog(owner, wxID_ANY, "Color"),
      owner_(owner),
      index_(index),
      name_(name),
      colour_(colour),
      options_(options),
      table_(std::move(table)),
      presets_(owner->View(), kSection, kPagePresetValue, kColorCubePresetExtension, WriteColorCubePresetBlob,
               ReadColorCubePresetBlob) {
    CountViewHost* view = owner_->View();
    const uint8_t* image = view->CountImage();
    // Must precede the tolerance loop, which takes its default and its upper limit from here.
    // Without an image the bit count passed is 0.
    depth_ = CountDepthOf(image ? DibHeader(image)->biBitCount : 0);
    for (size_t c = 0; c < tolerances_.size(); ++c) {
        const int64_t stored =
            view->ReadCountProfile(kSection, ToleranceName(c)).value_or(depth_.defaultTolerance);
        // Clamped while still 64 bits wide, so a huge stored number cannot wrap when narrowed.
        // With a channel maximum of 255, a stored 300 becomes 255 and -4 becomes 0.
        tolerances_[c] = int32_t(std::clamp<int64_t>(stored, 0, depth_.channelMax));
    }

    nameEdit_ = new wxTextCtrl(this, kNameId, wxString());
    plus_ = new wxToggleButton(this, kPlusId, "+");
    minus_ = new wxToggleButton(this, kMinusId, wxString::FromUTF8("\xE2\x88\x92"));
    // The pipettes at small-icon size beside their signs; without the drawings the signs alone.
    const wxSize icon = FromDIP(wxSize(kSmallIcon, kSmallIcon));
    for (auto [button, drawing] : {std::pair(plus_, kPlusPipetteIcon), std::pair(minus_, kMinusPipetteIcon)})
        if (const wxBitmap bitmap = LoadSvgResourceBitmap(drawing, icon.x, icon.y); bitmap.IsOk())
            button->SetBitmap(bitmap);
    average_ = new wxChoice(this, kAverageId);
    average_->Append({"1*1", "3*3", "5*5"});
    readout_ = new wxStaticText(this, kReadoutId, "RGB:");
    auto* group = new wxStaticBoxSizer(wxHORIZONTAL, this, "Tolerance");
    for (size_t c = 0; c < tolerances_.size(); ++c) {
        // The group's controls are children of the static box, not of the dialog, as
        // wxStaticBoxSizer recommends for what it encloses.
        auto* label = new wxStaticText(group->GetStaticBox(), wxID_ANY, kChannelLabels[c]);
        toleranceEdits_[c] = new wxTextCtrl(group->GetStaticBox(), kToleranceIds[c], wxString(),
                                            wxDefaultPosition, FromDIP(wxSize(56, -1)));
        spins_[c] = new wxSpinButton(group->GetStaticBox(), kSpinIds[c], wxDefaultPosition, wxDefaultSize,
                                     wxSP_VERTICAL);
        // The spin range and the edit's length follow the channel maximum, so that every tolerance
        // shown can be typed and kept.
        spins_[c]->SetRange(0, depth_.channelMax);
        toleranceEdits_[c]->SetMaxLength(DigitsOf(depth_.channelMax));
        group->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(4));
        group->Add(toleranceEdits_[c], 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(2));
        group->Add(spins_[c], 0, wxALIGN_CENTER_VERTICAL);
    }
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    auto* optionsButton = new wxButton(this, kOptionsId, "Options...");
    auto* preset = new wxButton(this, kPresetId, "Preset");
    ok_ = ok;

    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(this, wxID_ANY, "Category:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                 FromDIP(5));
    nameRow->Add(nameEdit_, 1, wxEXPAND);
    auto* pickRow = new wxBoxSizer(wxHORIZONTAL);
    pickRow->Add(plus_);
    pickRow->Add(minus_, 0, wxLEFT, FromDIP(4));
    pickRow->Add(average_, 0, wxLEFT, FromDIP(8));
    pickRow->Add(readout_, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(8));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(preset);
    buttons->Add(optionsButton, 0, wxLEFT, FromDIP(5));
    buttons->AddStretchSpacer();
    buttons->Add(ok);
    buttons->Add(cancel, 0, wxLEFT, FromDIP(5));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    for (wxSizer* row :
         {static_cast<wxSizer*>(nameRow), static_cast<wxSizer*>(pickRow), static_cast<wxSizer*>(group)})
        sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(8));
    sizer->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(8));
    SetSizerAndFit(sizer);

    lingo_dialog(this, "IDD_COUNT_COLORCUBE");
    // Pick mode goes off here and comes back on in SelectPipette below, once the averaging window
    // has been passed to the view.
    view->SetPickMode(false);
    owner_->ShowPixelColor(-1, -1, -1);
    // The number is a position in the list, not a width: 0 is 1*1, 1 is 3*3, 2 is 5*5. With
    // nothing stored it is 1, and a stored 7 is cut to 2, so the selection is valid.
    const int averaging = int(std::clamp<int64_t>(
        view->ReadCountProfile(kSection, "average").value_or(kDefaultAverage), 0, kLargestAverage));
    average_->SetSelection(averaging);
    view->SetPickAveraging(averaging);
    SelectPipette(true);
    ok->Disable();
    // Sets OK from the table: an edited category that already has boxes can be accepted at once, a
    // new one with none waits for its first pick.
    ApplyColorCube();

    // Bound only after the first fill, so the texts set by ApplyColorCube reach none of these
    // handlers.
    for (size_t c = 0; c < tolerances_.size(); ++c) {
        toleranceEdits_[c]->Bind(wxEVT_TEXT, [this, c](wxCommandEvent&) { ToleranceChanged(c); });
        spins_[c]->Bind(wxEVT_SPIN, [this, c](wxSpinEvent& e) {
            // SetValue sends wxEVT_TEXT, which carries the new position through ToleranceChanged
            // into tolerances_. ChangeValue would alter the text alone and the next pick would
            // still use the old tolerance.
            toleranceEdits_[c]->SetValue(wxString::Format("%d", e.GetPosition()));
        });
    }
    nameEdit_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOk(); });
    // New options take effect at the next count, not in the preview.
    optionsButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // UpdateOk still asks for a box, so accepted options alone do not enable OK on an empty
        // table.
        if (owner_ && RunCountOptionDlg(this, owner_->View(), colour_, options_)) UpdateOk();
    });
    preset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPresetButton(); });
    plus_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { SelectPipette(true); });
    minus_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { SelectPipette(false); });
    average_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // Stores the list position that the constructor reads back, so 5*5 is kept as 2.
        owner_->View()->WriteCountProfile(kSection, "average", average_->GetSelection());
        owner_->View()->SetPickAveraging(average_->GetSelection());
    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(true); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(false); }, wxID_CANCEL);
    // Closing the window counts as Cancel, so the owner gets its result on this path too.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Finish(false); });
    initialised_ = true;
}

// Covers a dialog destroyed without Finish, for instance along with its parent. After Finish or
// ForgetOwner the pointer is already null and nothing is reported a second time.
CCountColorCubeDlg::~CCountColorCubeDlg() {
    if (CCountAutoDlg* owner = std::exchange(owner_, nullptr)) {
        owner->View()->SetPickMode(false);
        owner->ApplyColorCubeResult(false);
    }
}

int CCountColorCubeDlg::ImageBits() const {
    const uint8_t* image = owner_ ? owner_->View()->CountImage() : nullptr;
    return image ? int(DibHeader(image)->biBitCount) : 0;
}

std::unique_ptr<wxMenu> CCountColorCubeDlg::BuildPresetMenu() const {
    // Taken once for the whole menu: a preset is offered only if its bit count equals the current
    // image's, as box bounds are channel levels of that depth.
    const int bits = ImageBits();
    return presets_.Build([bits](const CountColorCubeSave& preset) { return preset.bits == bits; });
}

void CCountColorCubeDlg::OnPresetButton() {
    if (!owner_) return;
    std::unique_ptr<wxMenu> menu = BuildPresetMenu();
    wxWindow* button = FindWindow(kPresetId);
    // The popup position is relative to the dialog, and the button is its direct child, so the
    // button's own position plus its height puts the menu just below it. A dismissed menu gives
    // wxID_NONE, which goes on to Run like any other command.
    const int command =
        GetPopupMenuSelectionFromUser(*menu, button->GetPosition() + wxPoint(0, button->GetSize().y));
    wxString typed = nameEdit_->GetValue();
    typed.Trim(true).Trim(false);
    const std::u16string category = registry::Utf8ToUtf16(typed.utf8_string());
    // The first callback packs the dialog's present state under a given name, the second loads a
    // preset into the dialog. The first captures locals of this method by reference, so it is
    // valid only until this method returns.
    presets_.Run(
        this, command, category,
        [&](std::u16string name) {
            return CountColorCubeSave{std::move(name), category, ImageBits(), colour_, options_, table_};
        },
        [this](const CountColorCubeSave& preset) {
            // The tolerances stay; the category takes the preset's category name, not the preset's own.
            name_ = preset.category;
            colour_ = preset.color;
            options_ = preset.extra;
            table_ = preset.vec;
            ApplyColorCube();
        });
}

// Tolerances are kept per bit count: channel 0 of a 24-bit image uses "tr24", and without an image
// "tr0". It reads the image through owner_, which must therefore still be set.
std::string CCountColorCubeDlg::ToleranceName(size_t channel) const {
    const uint8_t* image = owner_->View()->CountImage();
    return wxString::Format(kToleranceNames[channel], image ? int(DibHeader(image)->biBitCount) : 0)
        .ToStdString();
}

void CCountColorCubeDlg::ApplyColorCube() {
    // ChangeValue sends no event, so writing the numbers back does not run ToleranceChanged.
    for (size_t c = 0; c < tolerances_.size(); ++c)
        toleranceEdits_[c]->ChangeValue(wxString::Format("%d", tolerances_[c]));
    nameEdit_->SetValue(wxString::FromUTF8(registry::Utf16ToUtf8(name_)));
    // Called outright because the name's text handler is not yet bound when the constructor comes
    // through here.
    UpdateOk();
    RunPreview();
}

void CCountColorCubeDlg::RunPreview() {
    if (!owner_) return;
    owner_->View()->RunSegmentation(GetMethodRecord(), BuildSegmClassFilter(colour_, options_, depth_.scale));
}

SegmentParams CCountColorCubeDlg::GetMethodRecord() const {
    SegmentParams params;
    params.enable = 1;
    params.method = kSegmColorCube;
    // The whole table goes out each time, boxes of both pipettes in the order they were picked, so
    // a preview never builds on the one before.
    params.ranges = table_;
    return params;
}

// The box is fixed with the tolerances in force at the pick; later edits shape later boxes only.
// The last argument is true when the plus pipette is up, which marks an excluding box.
void CCountColorCubeDlg::AddColorAtPoint(int32_t red, int32_t green, int32_t blue) {
    table_.push_back(
        PickedColorRange({red, green, blue}, tolerances_, depth_.channelMax, !plus_->GetValue()));
    RunPreview();
    // The table has just grown, so it needs no test for being empty.
    ok_->Enable();
}

void CCountColorCubeDlg::ShowPixelColor(int32_t red, int32_t green, int32_t blue) {
    // Only red is tested; callers clear the readout with -1, -1, -1.
    readout_->SetLabel(
        red < 0 ? wxString("RGB:")
                : wxString::Format("RGB: %u, %u, %u", unsigned(red), unsigned(green), unsigned(blue)));
}

// Text that is not a plain number, an emptied edit included, brings up a message and leaves the
// last good tolerance in force.
void CCountColorCubeDlg::ToleranceChanged(size_t channel) {
    if (!initialised_) return;
    const std::optional<int32_t> value = UnsignedNumber(toleranceEdits_[channel]->GetValue());
    if (value) {
        tolerances_[channel] = *value;
        return;
    }
    toleranceEdits_[channel]->SetFocus();
    wxMessageBox(wxString::FromUTF8(lingo_string_utf8("ids_inputv")), GetTitle(), wxOK | wxICON_ERROR, this);
}

// Sets both buttons each time, so exactly one is down, even when the user clicks the one already
// pressed. SetValue on a toggle button sends no event, so the handlers do not call back into here.
void CCountColorCubeDlg::SelectPipette(bool plus) {
    plus_->SetValue(plus);
    minus_->SetValue(!plus);
    if (owner_) owner_->View()->SetPickMode(true);
}

void CCountColorCubeDlg::UpdateOk() {
    ok_->Enable(!table_.empty());
}

void CCountColorCubeDlg::Finish(bool accepted) {
    if (accepted) {
        // Has to run before owner_ is given up below, since both the write and ToleranceName go
        // through it. A cancelled dialog leaves the stored tolerances as they were.
        for (size_t c = 0; c < tolerances_.size(); ++c)
            owner_->View()->WriteCountProfile(kSection, ToleranceName(c), tolerances_[c]);
        wxString text = nameEdit_->GetValue();
        text.Trim(true).Trim(false);
        name_ = registry::Utf8ToUtf16(text.utf8_string());
    }
    Hide();
    // Clearing owner_ before the calls keeps the destructor from reporting again. name_ is already
    // updated at this point, so Name() returns the accepted text while the owner handles the
    // result.
    if (CCountAutoDlg* owner = std::exchange(owner_, nullptr)) {
        owner->View()->SetPickMode(false);
        owner->ShowPixelColor(-1, -1, -1);
        owner->ApplyColorCubeResult(accepted);
    }
    // Destroy puts off the deletion of a top-level window until pending events are done, so the
    // handler that called Finish can still return through this object.
    Destroy();
}
