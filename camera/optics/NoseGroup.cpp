// NoseGroup.cpp - the nosepiece group: its buttons, opening and closing the port, applying reports, and
// calibrating the current objective.
#include "camera/optics/NoseGroup.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include <cstring>
#include <vector>

#include "camera/CameraPane.h"
#include "camera/NoseConfig.h"
#include "camera/optics/NoseDialog.h"
#include "camera/optics/NoseProtocol.h"
#include "camera/optics/SlotButtonRow.h"
#include "measure/layers/CalibrateDlg.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

// Shows a button per objective and keeps a serial port open to the nosepiece, sending moves and
// position queries and marking the position it reports. Serial callbacks are queued to the group,
// where OnSerialData parses the reports and SetCurrentPosition stores the index and tells the
// windows above through the shared link. Four timers drive the first opening, the reopening after
// a device arrives and the polling for Meridan. reopenAllowed_ holds back silent reopening until
// the first open is due and while a port error is being shown. The configuration, protocol and
// current position are shared with the Nosepieces dialog's code and are read afresh on each use.
enum NoseTimer : int { kFirstOpenTimer = 1, kDeferredReopenTimer, kMeridanPollTimer, kArrivalTimer };
constexpr int kFirstOpenMs = 1000;
constexpr int kDeferredReopenMs = 1000;
constexpr int kMeridanPollMs = 500;
constexpr int kArrivalWaitMs = 500;

// Created on first use with empty hooks; callers test a hook before calling it, so the group also
// works before SetNoseGroupLink.
NoseGroupLink& Link() {
    static NoseGroupLink link;
    return link;
}

std::string NoseText(const char* key) {
    return lingo_string_utf8(key);
}

// Zero for an incomplete configuration, which makes the index checks against it refuse every
// position.
int PositionCount() {
    const auto& config = CurrentNoseConfig();
    return IsNoseConfigComplete(config) ? int(config->positions.size()) : 0;
}

}  // namespace

// Replaces all hooks at once; one left empty in the new link is gone.
void SetNoseGroupLink(NoseGroupLink link) {
    Link() = std::move(link);
}

// Without the hook the answer is false, which also disables calibration.
bool NoseLiveFrameExists() {
    return Link().liveFrameExists && Link().liveFrameExists();
}

void OpenNoseCalibration(const CalibrationPosition& position) {
    if (NoseLiveFrameExists() && Link().calibrate) Link().calibrate(position);
}

void CloseNoseCalibration(const void* owner) {
    if (Link().closeCalibration) Link().closeCalibration(owner);
}

// The serial callbacks capture the group's token instead of this, and the queued handlers receive
// the group as their argument.
CCameraNoseDlg::CCameraNoseDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context),
      link_({[token = Token()] {
                 QueueGroupCall(
                     token,
                     [](CCameraBaseDlg& g, intptr_t) { static_cast<CCameraNoseDlg&>(g).OnSerialData(); }, 0);
             },
             [token = Token()](int error) {
                 QueueGroupCall(
                     token,
                     [](CCameraBaseDlg& g, intptr_t code) {
                         static_cast<CCameraNoseDlg&>(g).OnSerialError(int(code));
                     },
                     error);
             }}),
      firstOpen_(this, kFirstOpenTimer),
      deferredReopen_(this, kDeferredReopenTimer),
      meridanPoll_(this, kMeridanPollTimer),
      arrival_(this, kArrivalTimer) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    slots_ = std::make_unique<SlotButtonRow>(this, column);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxButton(this, kNoseOptions, "Options..."), 1, wxALL, 2);
    row->Add(new wxButton(this, kNoseGroupCalibrate, "Calibrate..."), 1, wxALL, 2);
    column->Add(row, 0, wxEXPAND);
    SetSizer(column);
    for (int i = 0; i < kSlotButtonCount; ++i)
        slots_->Button(i)->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { MoveToPosition(i); });
    Bind(
        wxEVT_BUTTON,
        [](wxCommandEvent&) {
            if (Link().openOptions) Link().openOptions();
        },
        kNoseOptions);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { CalibrateCurrentPosition(); }, kNoseGroupCalibrate);
    // Live video windows come and go without telling the pane's groups: the button looks at idle time too.
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(CalibrateAllowed()); }, kNoseGroupCalibrate);
    Bind(wxEVT_TIMER, &CCameraNoseDlg::OnTimer, this);
}

// Closes the port while the timers and buttons still exist; members are destroyed only after this
// body.
CCameraNoseDlg::~CCameraNoseDlg() {
    link_.Close();
}

// The port is not opened here but 1000 ms later, by the first-open timer.
void CCameraNoseDlg::InitControls() {
    UpdateSlotLabels();
    UpdateButtons();
    firstOpen_.StartOnce(kFirstOpenMs);
}

// Labels come before Layout, which gets the number of buttons in use. The known position is marked
// again, so a rebuilt group shows it without waiting for a report.
void CCameraNoseDlg::UpdateSlotLabels() {
    const auto& config = CurrentNoseConfig();
    const int count = PositionCount();
    for (int i = 0; i < count && i < kSlotButtonCount; ++i)
        slots_->Button(i)->SetLabel(wxString::FromUTF8(config->positions[size_t(i)].name));
    slots_->Layout(count);
    const int current = CurrentNosePosition();
    if (current >= 0 && current < count) slots_->Mark(current);
    Refresh();
}

void CCameraNoseDlg::UpdateButtons() {
    // A closed port counts as no positions, which disables every slot button.
    const int count = link_.IsOpen() ? PositionCount() : 0;
    for (int i = 0; i < kSlotButtonCount; ++i)
        slots_->Button(i)->Enable(i < count);
    FindWindow(kNoseGroupCalibrate)->Enable(CalibrateAllowed());
}

// Refused while the Nosepieces dialog is open: it edits a copy taken earlier, and its OK would
// replace a result stored in the current configuration meanwhile.
bool CCameraNoseDlg::CalibrateAllowed() const {
    return link_.IsOpen() && NoseLiveFrameExists() && !CNoseDlg::Open();
}

void CCameraNoseDlg::CalibrateCurrentPosition() {
    const auto& config = CurrentNoseConfig();
    const int index = CurrentNosePosition();
    if (!NoseLiveFrameExists() || !IsNoseConfigComplete(config) || index < 0 || index >= PositionCount())
        return;
    // The callback captures the index and not this, so it can still store the result after the
    // group has been rebuilt. Unlike the dialog's calibration, it writes to the current
    // configuration and saves at once.
    const CalibrationPosition position{config->positions[size_t(index)].name,
                                       [index](double resolution, const std::u16string& unit) {
                                           // The configuration may have changed while the dialog was open:
                                           // only a position that is still there takes the result.
                                           auto& current = CurrentNoseConfig();
                                           if (!current || index >= int(current->positions.size())) return;
                                           current->positions[size_t(index)].resolution = resolution;
                                           current->positions[size_t(index)].unit = Utf16ToUtf8(unit);
                                           SaveNoseConfig();
                                           if (Link().positionChanged) Link().positionChanged();
                                       }};
    OpenNoseCalibration(position);
}

void CCameraNoseDlg::OpenPort(bool silent) {
    firstOpen_.Stop();
    const auto& config = CurrentNoseConfig();
    // An open port is left alone, so a changed configuration takes effect only after ClosePort.
    if (!IsNoseConfigComplete(config) || link_.IsOpen()) return;
    const NoseProtocol protocol = CurrentNoseProtocol();
    const int error = link_.Open(config->port, protocol != NoseProtocol::Meridan);
    if (error == 0) {
        UpdateButtons();
        // Asks at once, so that the current objective is known before anyone turns the nosepiece;
        // Meridan is then asked again every 500 ms.
        QueryPosition();
        if (protocol == NoseProtocol::Meridan) meridanPoll_.Start(kMeridanPollMs);
        return;
    }
    if (silent) return;
    // The message box runs its own event loop in which timers still fire. With the flag off, a
    // device arriving meanwhile does not reopen the port behind the message.
    reopenAllowed_ = false;
    std::string opening = NoseText("ids_opencom");
    const size_t at = opening.find("%s");
    if (at != std::string::npos) opening.replace(at, 2, config->port);
    Warn(NoseText("ids_noseerr") + "\n" + opening + "\n" + std::strerror(error));
    reopenAllowed_ = true;
}

void CCameraNoseDlg::ClosePort() {
    link_.Close();
    UpdateButtons();
}

// Does nothing for a manual nosepiece. The index is zero-based and not checked here; UpdateButtons
// keeps the slot buttons past the last position disabled.
void CCameraNoseDlg::MoveToPosition(int index) {
    const auto& config = CurrentNoseConfig();
    if (!IsNoseConfigComplete(config) || !config->electric || !link_.IsOpen()) return;
    link_.QueueCommand(NoseMoveCommand(CurrentNoseProtocol(), index));
}

void CCameraNoseDlg::QueryPosition() {
    link_.QueueQuery(NosePositionQuery(CurrentNoseProtocol()));
}

void CCameraNoseDlg::OnSerialData() {
    std::vector<int> reported;
    bool requery = false;
    // Inside the callback the indices are only collected. Marking, notifying and the new query
    // wait until WithReceived has returned.
    link_.WithReceived([&](std::string& received) {
        requery =
            ParseNoseReports(CurrentNoseProtocol(), received, [&](int index) { reported.push_back(index); });
    });
    // Several reports may arrive together; they are applied in order, so the last valid one
    // remains.
    for (int index : reported)
        SetCurrentPosition(index);
    if (requery) QueryPosition();
}

// An index outside the configured positions is ignored. A repeated report marks the button again
// but does not notify, so polling does not make the windows above update each time.
void CCameraNoseDlg::SetCurrentPosition(int index) {
    if (index < 0 || index >= PositionCount()) return;
    if (index != CurrentNosePosition()) {
        CurrentNosePosition() = index;
        if (Link().positionChanged) Link().positionChanged();
    }
    slots_->Mark(index);
}

void CCameraNoseDlg::OnSerialError(int error) {
    // Turned off before the port closes and until the message is dismissed, so that no timer
    // reopens it in between. An error of 0 shows the general text without a system reason.
    reopenAllowed_ = false;
    ClosePort();
    Warn(error ? NoseText("ids_noseerr") + "\n" + std::strerror(error) : NoseText("ids_noseerr"));
    reopenAllowed_ = true;
}

void CCameraNoseDlg::Warn(const std::string& text) {
    wxMessageBox(wxString::FromUTF8(text), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                 wxOK | wxICON_WARNING, wxGetTopLevelParent(this));
}

void CCameraNoseDlg::OnDeviceArrival() {
    // Starting a running wxTimer restarts it, so a burst of arrivals leads to one attempt, 500 ms
    // after the last.
    if (IsNoseConfigComplete(CurrentNoseConfig())) arrival_.StartOnce(kArrivalWaitMs);
}

void CCameraNoseDlg::OnConfigChanged() {
    // Closing comes first because OpenPort returns early while a port is open, which would keep
    // the old port in use.
    ClosePort();
    UpdateSlotLabels();
    UpdateButtons();
    if (IsNoseConfigComplete(CurrentNoseConfig())) OpenPort(false);
}

void CCameraNoseDlg::OnTimer(wxTimerEvent& event) {
    switch (event.GetId()) {
        case kFirstOpenTimer:
            // From this first attempt on, an arriving device may reopen the port; OpenPort turns
            // the flag off again while it reports a failure.
            reopenAllowed_ = true;
            OpenPort(false);
            break;
        case kDeferredReopenTimer:
            // This timer repeats every 1000 ms, so while reopening is held back the tick only
            // waits for the next one; the first allowed tick stops it and tries once.
            if (!reopenAllowed_) break;
            deferredReopen_.Stop();
            OpenPort(true);
            break;
        case kMeridanPollTimer:
            // ClosePort does not stop the poll timer, so each tick checks that the port is open
            // and the protocol is still Meridan.
            if (link_.IsOpen() && CurrentNoseProtocol() == NoseProtocol::Meridan) QueryPosition();
            break;
        case kArrivalTimer:
            // Arrived too early or during an error message: the attempt is handed to the repeating
            // timer instead of being dropped.
            if (!reopenAllowed_)
                deferredReopen_.Start(kDeferredReopenMs);
            else
                OpenPort(true);
            break;
        default:
            event.Skip();
    }
}

// The new group is also recorded under the build's named groups; as a child window it is deleted
// by its parent.
const PaneGroupFactory pane_group::kNose{"ids_nosep", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
                                             return b.Named().nose =
                                                        new CCameraNoseDlg(b.Area(), b.Context());
                                         }};
