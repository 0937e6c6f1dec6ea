// PaneGroupFactory.cpp - what the camera pane's group factories share while one layout is built.
#include "camera/PaneGroupFactory.h"

#include "camera/CameraPane.h"

PaneGroupBuild::PaneGroupBuild(CCameraPane& pane, wxWindow* area, const CameraGroupContext& context,
                               bool driverLayout)
    : pane_(pane), area_(area), context_(context), driverLayout_(driverLayout) {}

CCameraBaseDlg* PaneGroupBuild::FollowFormat(CCameraBaseDlg* group, void (*call)(CCameraBaseDlg&, intptr_t)) {
    formatFollowers_->push_back({group->Token(), call});
    return group;
}

CCameraBaseDlg* PaneGroupBuild::FollowFormat(CCameraBaseDlg* group) {
    return FollowFormat(group, [](CCameraBaseDlg& g, intptr_t) { g.UpdateControls(); });
}

CCameraBaseDlg* PaneGroupBuild::FollowFrameRate(CCameraBaseDlg* group) {
    return FollowFormat(group, [](CCameraBaseDlg& g, intptr_t) { g.RefreshValues(false); });
}

std::function<void()> PaneGroupBuild::FormatChangedCall() const {
    return [followers = formatFollowers_] {
        for (const auto& [token, call] : *followers)
            QueueGroupCall(token, call, 0);
    };
}

PaneNamedGroups& PaneGroupBuild::Named() const {
    return pane_.named_;
}

int PaneGroupBuild::CaptureButtons() const {
    return pane_.button_;
}
