// RotateGroup.cpp - the four rotation buttons, and which of them a busy run leaves enabled.
#include "camera/picture/RotateGroup.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>

#include <iterator>

#include "camera/RunModeFlags.h"
#include "camera/ports/RotatePort.h"
#include "camera/trigger/TriggerGroup.h"
#include "platform/lingo/Lingo.h"

namespace {

// Four radio buttons ask for a rotation through a handler installed from outside, and show the
// angle that RotatePort reports. The handler sits in a function-local static shared by the whole
// program, and requests do nothing while it is empty. OnRunModeChanged() decides which buttons
// stay enabled as the trigger session and capture state change.
std::function<void(int, bool)>& LiveRotationHandler() {
    static std::function<void(int, bool)> handler;
    return handler;
}

// The two arrays and buttons_ are matched by index, so they must keep the same length and order.
constexpr int kRotateIds[] = {kRotate0, kRotate90, kRotate180, kRotate270};
constexpr int kRotateAngles[] = {0, 90, 180, 270};
// Run-mode bits after which the buttons are set again, and the bits of runs that hold the picture's size.
constexpr uint32_t kRotateRunModeWatched = kRunCapturing | kRunTriggerModeChanged | kRunEngineStateHandled;
constexpr uint32_t kRotateRunModeBusy = kRunCapturing;
constexpr int kHalfTurn = 180;

void SetLiveRotation(int degrees, bool force) {
    if (LiveRotationHandler()) LiveRotationHandler()(degrees, force);
}

}  // namespace

// The new link replaces the old one, and an empty function removes it. Whatever the link captures
// must stay alive until then.
void SetLiveRotationLink(std::function<void(int degrees, bool force)> link) {
    LiveRotationHandler() = std::move(link);
}

CCameraRotateDlg::CCameraRotateDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (size_t i = 0; i < std::size(kRotateIds); ++i) {
        // Only the first button carries wxRB_GROUP; the next three join its group, so choosing one
        // clears the others.
        buttons_[i] = new wxRadioButton(this, kRotateIds[i], std::to_string(kRotateAngles[i]),
                                        wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        row->Add(buttons_[i], 1, wxALL, 4);
        // A copy for each pass, so that each button's handler keeps its own angle after the loop
        // ends.
        const int angle = kRotateAngles[i];
        buttons_[i]->Bind(wxEVT_RADIOBUTTON, [this, angle](wxCommandEvent&) {
            if (Port<RotatePort>()) SetLiveRotation(angle, false);
        });
    }
    SetSizer(row);
}

void CCameraRotateDlg::InitTexts() {
    const wxString sign = wxString::FromUTF8(lingo_string_utf8("ids_anglesym1"));
    for (size_t i = 0; i < std::size(kRotateIds); ++i)
        buttons_[i]->SetLabel(wxString::Format("%d%s", kRotateAngles[i], sign));
}

void CCameraRotateDlg::ShowRotation(const RotatePort& rotate) {
    const int32_t degrees = rotate.Rotation();
    for (size_t i = 0; i < std::size(kRotateIds); ++i)
        buttons_[i]->SetValue(degrees == kRotateAngles[i]);
}

void CCameraRotateDlg::UpdateControls() {
    const RotatePort* rotate = Port<RotatePort>();
    for (wxRadioButton* button : buttons_)
        button->Enable(rotate != nullptr);
    if (rotate) ShowRotation(*rotate);
}

void CCameraRotateDlg::RefreshValues(bool) {
    UpdateControls();
    // A loaded preset may have brought a rotation the live frame does not show yet.
    if (const RotatePort* rotate = Port<RotatePort>()) SetLiveRotation(rotate->Rotation(), true);
}

void CCameraRotateDlg::OnRunModeChanged(uint32_t, uint32_t changed) {
    const RotatePort* rotate = Port<RotatePort>();
    if (!rotate || !(changed & kRotateRunModeWatched)) return;
    // An active trigger session outranks the capture test below: it disables all four buttons,
    // whatever the current angle.
    if (AppTriggerSession().state != kTriggerIdle) {
        for (wxRadioButton* button : buttons_)
            button->Disable();
        return;
    }
    // Enabling all four first brings back the buttons that an earlier run had disabled; the
    // capture case then narrows the choice again.
    for (wxRadioButton* button : buttons_)
        button->Enable();
    // changed says only which bits moved, so the state itself is read to learn whether a capture
    // is running.
    if (!(State().runMode & kRotateRunModeBusy)) return;
    // Only the rotations that keep the picture's width and height.
    const bool upright = rotate->Rotation() % kHalfTurn == 0;
    // At 90 degrees upright is false, so 90 and 270 stay enabled; at 0 or 180 it is the other
    // pair.
    for (size_t i = 0; i < std::size(kRotateIds); ++i)
        buttons_[i]->Enable((kRotateAngles[i] % kHalfTurn == 0) == upright);
}

const PaneGroupFactory pane_group::kRotate{"ids_rotate", MakePlainGroup<CCameraRotateDlg>};
