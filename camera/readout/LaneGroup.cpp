// LaneGroup.cpp - the lane counts the camera lists, and the one it reads out on.
#include "camera/readout/LaneGroup.h"

#include <wx/choice.h>
#include <wx/sizer.h>

#include <algorithm>
#include "camera/ports/OptionPort.h"

namespace {

constexpr int32_t kLaneNotImpl = static_cast<int32_t>(0x80004001);
// Query codes of the lane option: the number of entries, and the entry whose index is in the low byte.
constexpr uint32_t kLaneCountQuery = 0xFF000000;
constexpr uint32_t kLaneEntryQuery = 0xFE000000;

}  // namespace

CCameraLaneDlg::CCameraLaneDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    list_ = new wxChoice(this, kLaneList);
    column->Add(list_, 0, wxEXPAND | wxALL, 4);
    SetSizer(column);
    list_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        if (OptionPort* camera = Port<OptionPort>())
            camera->PutOption(ZENVOYCAM_OPTION_LANE, list_->GetSelection());
    });
}

void CCameraLaneDlg::UpdateControls() {
    OptionPort* camera = Port<OptionPort>();
    list_->Enable(camera && camera->GetOption(ZENVOYCAM_OPTION_LANE, nullptr) != kLaneNotImpl);
    list_->Clear();
    if (!camera) return;
    auto count = static_cast<int32_t>(kLaneCountQuery);
    if (camera->GetOption(ZENVOYCAM_OPTION_LANE, &count) < 0) return;
    // A list longer than any sensor's is cut, so a wrong answer cannot stall the pane.
    count = std::clamp(count, 0, kMaxLanes);
    for (int32_t i = 0; i < count; ++i) {
        auto lanes = static_cast<int32_t>(kLaneEntryQuery | static_cast<uint32_t>(i));
        if (camera->GetOption(ZENVOYCAM_OPTION_LANE, &lanes) < 0) lanes = 0;
        list_->Append(wxString::Format("%u", static_cast<unsigned>(lanes)));
    }
    RefreshValues(false);
}

void CCameraLaneDlg::RefreshValues(bool) {
    OptionPort* camera = Port<OptionPort>();
    int32_t index = 0;
    if (!camera || camera->GetOption(ZENVOYCAM_OPTION_LANE, &index) < 0) return;
    if (index >= 0 && index < static_cast<int32_t>(list_->GetCount())) list_->SetSelection(index);
}

const PaneGroupFactory pane_group::kLane{"ids_lane", MakePlainGroup<CCameraLaneDlg>};
