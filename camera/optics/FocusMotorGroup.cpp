// FocusMotorGroup.cpp - the focus motor's range from the camera, the step buttons and the slider sending
// the focus position option.
#include "camera/optics/FocusMotorGroup.h"

#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>

#include "camera/optics/FocusButtons.h"
#include "camera/optics/SliderSettled.h"

namespace {

// Moves a focus motor through FocusMotorPort, with the slider's value as the working position.
// UpdateControls reads the travel and position from the motor; it has to run before Step, which
// clamps to that travel. Both the slider and the step buttons end in SendPosition. The port is
// looked up again for each action, so an absent motor simply means nothing is sent.
constexpr int kMotorFirstRepeatMilliseconds = 1000;
// The motor description: largest position, smallest position, then words this group does not use.

// Each row's label, its "+" and "-" ids and the step of "-" ("+" steps back as far).
struct MotorStepRow {
    const char* label;
    int up, down, step;
};
constexpr MotorStepRow kMotorRows[] = {
    {"Coarse:", kMotorCoarseUp, kMotorCoarseDown, 10},
    {"Medium:", kMotorMediumUp, kMotorMediumDown, 3},
    {"Fine:", kMotorFineUp, kMotorFineDown, 1},
};

}  // namespace

CCameraMotorDlg::CCameraMotorDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    slider_ =
        new wxSlider(this, kMotorSlider, 0, 0, 1, wxDefaultPosition, wxSize(-1, FromDIP(120)), wxSL_VERTICAL);
    columns->Add(slider_, 0, wxEXPAND | wxALL, 2);
    auto* rows = new wxFlexGridSizer(3, 2, 2);
    // buttons_ is filled in pairs, so it needs two entries for each row of kMotorRows.
    int index = 0;
    for (const MotorStepRow& row : kMotorRows) {
        rows->Add(new wxStaticText(this, wxID_ANY, row.label), 0, wxALIGN_CENTER_VERTICAL);
        auto* up = new CRepeatButton(this, row.up, "+");
        auto* down = new CRepeatButton(this, row.down, "-");
        rows->Add(up);
        rows->Add(down);
        // "+" lowers the position because a vertical slider has its minimum at the top: from 50,
        // coarse "+" goes to 40 and "-" to 60.
        up->Bind(wxEVT_BUTTON, [this, step = row.step](wxCommandEvent&) { Step(-step); });
        down->Bind(wxEVT_BUTTON, [this, step = row.step](wxCommandEvent&) { Step(step); });
        buttons_[index++] = up;
        buttons_[index++] = down;
    }
    columns->Add(rows, 1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    SetSizer(columns);
    BindSliderSettled(slider_, [this] { SendPosition(slider_->GetValue()); });
}

// A CRepeatButton starts with a delay of 0, which means no repeat, so holding a button works only
// after this has run.
void CCameraMotorDlg::InitControls() {
    for (CRepeatButton* button : buttons_)
        button->SetRepeatDelay(kMotorFirstRepeatMilliseconds);
}

FocusMotorPort* CCameraMotorDlg::Motor() const {
    return State().caps[CapSupportMotor] ? Port<FocusMotorPort>() : nullptr;
}

void CCameraMotorDlg::SendPosition(int position) {
    if (FocusMotorPort* motor = Motor()) motor->SetFocusPosition(position);
}

void CCameraMotorDlg::Step(int step) {
    if (!Motor()) return;
    // A step past the end is shortened: at 5 with a smallest position of 0, coarse "+" gives -5,
    // clamped to 0. At the end itself the value is unchanged, so a held button sends nothing more.
    const int position = std::clamp(slider_->GetValue() + step, smallest_, largest_);
    if (position == slider_->GetValue()) return;
    slider_->SetValue(position);
    // SetValue raises no slider event, so the position has to be sent here.
    SendPosition(position);
}

void CCameraMotorDlg::UpdateControls() {
    const FocusMotorPort* motor = Motor();
    slider_->Enable(motor != nullptr);
    for (CRepeatButton* button : buttons_)
        button->Enable(motor != nullptr);
    if (!motor) return;
    const FocusMotorPort::Travel travel = motor->FocusTravel();
    largest_ = travel.largest;
    smallest_ = travel.smallest;
    // The range is set before the value, since a position outside the slider's old range would not
    // be taken as it is.
    slider_->SetRange(smallest_, largest_);
    slider_->SetValue(motor->FocusPosition());
}

const PaneGroupFactory pane_group::kFocusMotor{"ids_focus", MakePlainGroup<CCameraMotorDlg>};
