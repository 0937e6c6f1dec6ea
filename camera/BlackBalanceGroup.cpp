// BlackBalanceGroup.cpp - the black level offsets of a driver camera, by hand or measured once.
#include "camera/BlackBalanceGroup.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include "camera/CameraPane.h"
#include "camera/ports/BlackBalancePort.h"

namespace {

// The driver's one-push result: runs on a driver thread and only queues the news for the group.
void AbbDoneCallback(const uint16_t*, void* context) {
    // The context is the token that the button handler passed in, so it is cast back to a number
    // and never dereferenced here. The measured values in the first argument are ignored, because
    // OnOnePushDone reads them from the camera again. The downcast holds because this class alone
    // hands out the callback, with its own token.
    QueueGroupCall(
        reinterpret_cast<uintptr_t>(context),
        [](CCameraBaseDlg& group, intptr_t) { static_cast<CCameraAbbBaseDlg&>(group).OnOnePushDone(); }, 0);
}

}  // namespace

// Full scale of the sample depth, 2^bits - 1. A camera whose get_BitDepth is 0 gets 255 whatever
// its maximum depth: a 12-bit one gives 255 then and 4095 otherwise.
int BlackBalanceMaximum(ICam* camera) {
    if (!camera || camera->get_BitDepth() == 0) return 255;
    switch (camera->get_MaxBitDepth()) {
        case 10:
            return 1023;
        case 12:
            return 4095;
        case 14:
            return 16383;
        case 16:
            return 65535;
        default:
            return 255;
    }
}

// A monochrome group builds the middle row alone, so entries 0 and 2 of sliders_ and texts_ stay
// null and loops over them must test for that.
CCameraAbbBaseDlg::CCameraAbbBaseDlg(wxWindow* parent, const CameraGroupContext& context, bool colour)
    : CCameraBaseDlg(parent, context), colour_(colour) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    struct Row {
        int label, slider, text;
        const char* name;
    };
    const Row rows[3] = {{1459, kAbbRed, kAbbRedText, "Red:"},
                         {1457, kAbbGreen, kAbbGreenText, colour ? "Green:" : "Value:"},
                         {1458, kAbbBlue, kAbbBlueText, "Blue:"}};
    for (int i = 0; i < 3; ++i) {
        if (!colour && i != 1) continue;
        column->Add(new wxStaticText(this, rows[i].label, rows[i].name), 0, wxLEFT | wxTOP, 2);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        // The range is provisional; UpdateControls replaces 255 with the camera's own limit.
        sliders_[i] = new wxSlider(this, rows[i].slider, 0, 0, 255);
        texts_[i] =
            new wxStaticText(this, rows[i].text, "0", wxDefaultPosition, wxSize(50, -1), wxALIGN_RIGHT);
        row->Add(sliders_[i], 1, wxEXPAND);
        row->Add(texts_[i], 0, wxALIGN_CENTER_VERTICAL);
        column->Add(row, 0, wxEXPAND | wxALL, 2);
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kAbbOnce, "Black Balance"), 1, wxRIGHT, 2);
    buttons->Add(new wxButton(this, kAbbDefaults, "Defaults"), 1);
    column->Add(buttons, 0, wxEXPAND | wxALL, 2);
    SetSizer(column);
    Bind(wxEVT_SLIDER, &CCameraAbbBaseDlg::OnSlider, this);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // Nothing is shown here: the new offsets arrive through AbbDoneCallback and
            // OnOnePushDone.
            if (BlackBalancePort* camera = Port<BlackBalancePort>())
                camera->MeasureBlackBalance(&AbbDoneCallback, reinterpret_cast<void*>(Token()));
        },
        kAbbOnce);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            BlackBalancePort* camera = Port<BlackBalancePort>();
            if (!camera) return;
            const uint16_t zero[3] = {0, 0, 0};
            camera->SetBlackBalance(zero);
            // Setting a slider from code sends no slider event, so this does not write to the
            // camera a second time.
            ShowOffsets(zero);
        },
        kAbbDefaults);
}

void CCameraAbbBaseDlg::InitControls() {
    for (wxSlider* slider : sliders_)
        if (slider) slider->SetRange(0, slider->GetMax());
}

void CCameraAbbBaseDlg::ShowOffsets(const uint16_t offsets[3]) {
    for (int i = 0; i < 3; ++i) {
        if (!sliders_[i]) continue;
        sliders_[i]->SetValue(offsets[i]);
        texts_[i]->SetLabel(wxString::Format("%u", unsigned{offsets[i]}));
    }
}

// The range has to be set before the offsets are shown, since a slider cannot hold a value above
// its maximum: an offset of 1000 needs the 1023 range, not 255.
void CCameraAbbBaseDlg::UpdateControls() {
    BlackBalancePort* camera = Port<BlackBalancePort>();
    // Without a camera the offsets are 8-bit.
    const int maximum = camera ? camera->BlackBalanceLimit() : BlackBalanceMaximum(nullptr);
    // A colour camera leaves the monochrome group disabled and the other way round, though the
    // offsets are still read and shown.
    const bool enable = CameraMatches();
    EnableItems({kAbbOnce, kAbbDefaults, kAbbRed, kAbbGreen, kAbbBlue}, enable);
    for (wxSlider* slider : sliders_)
        if (slider) slider->SetRange(0, maximum);
    uint16_t offsets[3] = {0, 0, 0};
    if (camera) camera->GetBlackBalance(offsets);
    ShowOffsets(offsets);
}

// Runs from the queue, some time after the measurement, so the port is fetched anew and may be
// null by then.
void CCameraAbbBaseDlg::OnOnePushDone() {
    BlackBalancePort* camera = Port<BlackBalancePort>();
    if (!camera) return;
    uint16_t offsets[3] = {0, 0, 0};
    camera->GetBlackBalance(offsets);
    ShowOffsets(offsets);
}

void CCameraAbbBaseDlg::OnSlider(wxCommandEvent& event) {
    BlackBalancePort* camera = Port<BlackBalancePort>();
    int moved = -1;
    for (int i = 0; i < 3; ++i)
        if (sliders_[i] && event.GetId() == sliders_[i]->GetId()) moved = i;
    // Sliders that are not among the three belong to someone else; Skip lets the event travel on.
    if (moved < 0) {
        event.Skip();
        return;
    }
    if (!camera) return;
    texts_[moved]->SetLabel(wxString::Format("%d", sliders_[moved]->GetValue()));
    uint16_t offsets[3];
    // All three offsets are sent whichever slider moved. The monochrome group repeats its one
    // value: 40 goes out as 40, 40, 40. The cast loses nothing, as the largest limit from
    // BlackBalanceMaximum is 65535.
    for (int i = 0; i < 3; ++i)
        offsets[i] = static_cast<uint16_t>((colour_ ? sliders_[i] : sliders_[1])->GetValue());
    camera->SetBlackBalance(offsets);
}

const PaneGroupFactory pane_group::kBlackBalanceColour{
    "ids_blackbalance", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
        return b.FollowFormat(b.Named().blackBalance = new CCameraAbbRgbDlg(b.Area(), b.Context()));
    }};

const PaneGroupFactory pane_group::kBlackBalanceMono{
    "ids_blackbalance", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
        return b.FollowFormat(b.Named().blackBalance = new CCameraAbbMonoDlg(b.Area(), b.Context()));
    }};
