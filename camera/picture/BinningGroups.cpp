// BinningGroups.cpp - the digital and hardware binning groups: their lists filled from the camera, the
// choices handed to the live frame, and the number lists held during runs.
#include "camera/picture/BinningGroups.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cstdio>

#include "camera/RunModeFlags.h"
#include "camera/ports/BinningPort.h"
#include "camera/trigger/TriggerGroup.h"
#include "platform/lingo/Lingo.h"

namespace {

// Fills the method and number lists of the two binning groups from the camera's port and turns a
// choice into a request. Digital choices and hardware numbers go to the handlers of one shared
// LiveBinningLink, while a hardware method is written to the port directly. The digital group
// packs factor and method into a single value; the hardware group works with the driver's own
// texts and indices, which UpdateControls must have listed first. The common base keeps the number
// list disabled while a capture runs or a trigger is active.
constexpr int kBinFactorMax = 8;
constexpr int32_t kBinDigitalFactorMask = 0x0F;
constexpr int32_t kBinDigitalAverageBit = 0x80;
// These are list positions as well as the method in DigitalBinEntries, so InitTexts must append
// the sum entry before the average entry.
constexpr int kBinMethodSum = 0, kBinMethodAverage = 1;
// Run-mode bits after which the number lists are set again, and the bits of runs that hold the picture's
// size (recording, still pending, broadcasting, live stacking, stitching and EDF).
constexpr uint32_t kBinRunModeWatched = kRunCapturing | kRunTriggerModeChanged | kRunEngineStateHandled;
// This has to stay a subset of the watched bits: OnRunModeChanged drops changes outside those, and
// the list would then miss the start or end of a run.
constexpr uint32_t kBinRunModeBusy = kRunCapturing;

// A function-local static is built on first use, so the link can be installed or read at any time.
// Both groups share this one instance.
LiveBinningLink& BinningHandlers() {
    static LiveBinningLink link;
    return link;
}

wxString BinLingo(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

std::string BinMultiply() {
    return lingo_string_utf8("ids_mul");
}

}  // namespace

// Replaces both handlers at once; an empty link switches both off, as callers test a handler
// before calling it.
void SetLiveBinningLink(LiveBinningLink link) {
    BinningHandlers() = std::move(link);
}

// The comparison is exact and case-sensitive, and a name other than the two known ones is shown as
// skipping.
const char* HwBinMethodKey(const std::string& name) {
    if (name == "Average") return "ids_avg";
    if (name == "Add") return "ids_sk";
    return "ids_skip";
}

// Built piece by piece because the multiply sign may take several UTF-8 bytes. The result is for
// display; comparisons with the driver and ParseHwBinText need the raw text with its "x".
std::string HwBinValueShown(const std::string& value, const std::string& multiply) {
    std::string shown;
    for (char c : value)
        shown += c == 'x' ? multiply : std::string(1, c);
    return shown;
}

bool ParseHwBinText(const std::string& value, int* x, int* y) {
    int h = 0, v = 0;
    char tail = '\0';
    // The trailing %c detects leftovers: "2x2" converts two items and passes, "2x2a" converts
    // three and "2x" one, so both fail. The outputs stay untouched on failure.
    if (std::sscanf(value.c_str(), "%dx%d%c", &h, &v, &tail) != 2) return false;
    if (h < 1 || h > kBinFactorMax || v < 1 || v > kBinFactorMax) return false;
    *x = h;
    *y = v;
    return true;
}

// Entry 2 with averaging gives 3 | 0x80 = 0x83; entry 0 gives plain 1 with either method, as there
// is nothing to average.
int32_t DigitalBinValue(int entry, bool average) {
    const int32_t factor = entry + 1;
    return factor > 1 && average ? factor | kBinDigitalAverageBit : factor;
}

// Reverses DigitalBinValue: 0x83 gives method 1 and number entry 2. A factor of 0 or 9 to 15 falls
// back to entry 0, so the result is a valid position in the list of eight.
DigitalBinEntries DigitalBinEntriesOf(int32_t value) {
    const int32_t factor = value & kBinDigitalFactorMask;
    return {(value & kBinDigitalAverageBit) ? kBinMethodAverage : kBinMethodSum,
            factor >= 1 && factor <= kBinFactorMax ? factor - 1 : 0};
}

CCameraBinDlg::CCameraBinDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* grid = new wxFlexGridSizer(2, wxSize(4, 4));
    grid->AddGrowableCol(1);
    method_ = new wxChoice(this, kBinMethodList);
    number_ = new wxChoice(this, kBinNumberList);
    grid->Add(new wxStaticText(this, wxID_ANY, "Method:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(method_, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Number:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(number_, 1, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 1, wxEXPAND | wxALL, 4);
    SetSizer(column);
}

// Holds the number list but leaves the method list alone. Both conditions must be met to enable
// it: an idle trigger session and no capture under way.
void CCameraBinDlg::OnRunModeChanged(uint32_t runMode, uint32_t changed) {
    if (!Port<BinningPort>() || !(changed & kBinRunModeWatched)) return;
    number_->Enable(AppTriggerSession().state == kTriggerIdle && !(runMode & kBinRunModeBusy));
}

CCameraDigitalBinDlg::CCameraDigitalBinDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBinDlg(parent, context) {
    method_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelect(); });
    number_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelect(); });
}

// Number entry i must stand for factor i + 1, since DigitalBinValue computes the factor from the
// position alone.
void CCameraDigitalBinDlg::InitTexts() {
    method_->Clear();
    method_->Append(BinLingo("ids_sk"));
    method_->Append(BinLingo("ids_avg"));
    number_->Clear();
    for (int factor = 1; factor <= kBinFactorMax; ++factor)
        number_->Append(wxString::Format("%d%s%d", factor, BinLingo("ids_mul"), factor));
    method_->SetSelection(0);
    number_->SetSelection(0);
}

void CCameraDigitalBinDlg::UpdateControls() {
    BinningPort* camera = Port<BinningPort>();
    if (!camera) {
        method_->Disable();
        number_->Disable();
        return;
    }
    int32_t value = 1;
    // A failed read leaves selections and enabled state as they were.
    if (camera->GetDigitalBinning(&value) < 0) return;
    const DigitalBinEntries entries = DigitalBinEntriesOf(value);
    method_->SetSelection(entries.method);
    number_->SetSelection(entries.number);
    method_->Enable();
    number_->Enable();
}

// The value sent on is rebuilt from the entries shown, so it is normalised: 0x81 selects average
// and factor 1 and goes out as 1.
void CCameraDigitalBinDlg::RefreshValues(bool) {
    BinningPort* camera = Port<BinningPort>();
    if (!camera) return;
    int32_t value = 1;
    camera->GetDigitalBinning(&value);
    const DigitalBinEntries entries = DigitalBinEntriesOf(value);
    method_->SetSelection(entries.method);
    number_->SetSelection(entries.number);
    // A loaded preset may have brought a binning the live frame does not show yet.
    if (BinningHandlers().digital)
        BinningHandlers().digital(DigitalBinValue(entries.number, entries.method == kBinMethodAverage), true);
}

// Both lists end here because one value carries both choices. The camera is not written here;
// without a digital handler the choice has no further effect.
void CCameraDigitalBinDlg::OnSelect() {
    const int entry = number_->GetSelection();
    if (!Port<BinningPort>() || entry == wxNOT_FOUND) return;
    const int32_t value = DigitalBinValue(entry, method_->GetSelection() == kBinMethodAverage);
    if (BinningHandlers().digital) BinningHandlers().digital(value, false);
}

CCameraHardwareBinDlg::CCameraHardwareBinDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBinDlg(parent, context) {
    method_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnMethod(); });
    number_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnNumber(); });
}

// A single choice leaves nothing to select, so a count of 1 is reported as 0, like a missing
// camera. A non-zero result therefore also proves that the port exists.
int32_t CCameraHardwareBinDlg::Choices() const {
    BinningPort* camera = Port<BinningPort>();
    const int32_t n = camera ? camera->BinningCount() : 0;
    return n >= 2 ? n : 0;
}

void CCameraHardwareBinDlg::UpdateControls() {
    const int32_t n = Choices();
    method_->Enable(n != 0);
    number_->Enable(n != 0);
    if (n == 0) return;
    BinningPort* camera = Port<BinningPort>();
    const char* current = nullptr;
    const char* currentMethod = nullptr;
    camera->GetBinning(&current, &currentMethod);
    const std::string multiply = BinMultiply();
    number_->Clear();
    for (int32_t i = 0; i < n; ++i) {
        const char* value = nullptr;
        if (camera->GetBinningValue(static_cast<uint32_t>(i), &value) < 0 || !value) continue;
        // The driver's index travels as client data because skipped values shift the positions: if
        // index 1 cannot be read, index 2 sits at entry 1.
        const int at = number_->Append(wxString::FromUTF8(HwBinValueShown(value, multiply)),
                                       reinterpret_cast<void*>(static_cast<intptr_t>(i)));
        // Compares the raw text, since the entry itself shows the localised multiply sign.
        if (current && std::string(current) == value) number_->SetSelection(at);
    }
    method_->Clear();
    const char* name = nullptr;
    // The methods have no count call here, so the first index that fails or yields no name ends
    // the list. No index is skipped, which lets OnMethod use the entry as the driver's index.
    for (uint32_t i = 0; camera->GetBinningMethod(i, &name) >= 0 && name; ++i) {
        const int at = method_->Append(BinLingo(HwBinMethodKey(name)));
        if (currentMethod && std::string(currentMethod) == name) method_->SetSelection(at);
    }
}

void CCameraHardwareBinDlg::RefreshValues(bool) {
    if (Choices() == 0) return;
    const char* current = nullptr;
    const char* method = nullptr;
    if (Port<BinningPort>()->GetBinning(&current, &method) < 0 || !current) return;
    // The entries hold the display form, so the current value is converted the same way before it
    // is looked up.
    const wxString shown = wxString::FromUTF8(HwBinValueShown(current, BinMultiply()));
    for (unsigned i = 0; i < number_->GetCount(); ++i)
        if (number_->GetString(i).StartsWith(shown)) number_->SetSelection(static_cast<int>(i));
    // The entry of the current method's name, wherever the device lists it.
    const char* name = nullptr;
    for (uint32_t i = 0; method && Port<BinningPort>()->GetBinningMethod(i, &name) >= 0 && name; ++i)
        if (std::string(name) == method) method_->SetSelection(static_cast<int>(i));
}

void CCameraHardwareBinDlg::OnMethod() {
    const int entry = method_->GetSelection();
    const char* name = nullptr;
    if (Choices() == 0 || entry == wxNOT_FOUND) return;
    // The name is fetched again by index, as the list holds translated text. Null stands in for
    // the value, since the method alone was chosen.
    if (Port<BinningPort>()->GetBinningMethod(static_cast<uint32_t>(entry), &name) >= 0 && name)
        Port<BinningPort>()->SetBinning(nullptr, name);
}

void CCameraHardwareBinDlg::OnNumber() {
    const int entry = number_->GetSelection();
    if (Choices() == 0 || entry == wxNOT_FOUND) return;
    BinningPort* camera = Port<BinningPort>();
    const auto index = static_cast<uint32_t>(reinterpret_cast<intptr_t>(number_->GetClientData(entry)));
    const char* value = nullptr;
    const char* current = nullptr;
    int x = 0, y = 0;
    // A text whose factors are not 1 to 8 is not a binning the live frame can size: nothing is posted.
    if (camera->GetBinningValue(index, &value) < 0 || !value || !ParseHwBinText(value, &x, &y)) return;
    // Choosing the binning already in use posts nothing, and neither does a failed read of the
    // current one. A new "2x2" reaches the handler as 2 and 2.
    if (camera->GetBinning(&current, nullptr) < 0 || (current && std::string(current) == value)) return;
    if (BinningHandlers().hardware) BinningHandlers().hardware(x, y);
}

const PaneGroupFactory pane_group::kHardwareBin{"ids_hwbin", MakePlainGroup<CCameraHardwareBinDlg>};

const PaneGroupFactory pane_group::kDigitalBin{"ids_digbin", MakePlainGroup<CCameraDigitalBinDlg>};
