// PaneGroupFactory.h - how the camera pane makes the groups a layout names: each group's factory, and
// what the factories share while one layout is built.
#pragma once

// A layout row names a group by its factory (PaneLayouts.cpp); each group declares its factories in its
// own header and defines them beside its class, so adding a group is its row and its factory.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "camera/CameraGroup.h"

class CCameraPane;
struct PaneNamedGroups;
class PaneGroupBuild;

struct PaneGroupFactory {
    // The caption's text key, which also names the group's number in the profile.
    const char* caption;
    CCameraBaseDlg* (*make)(PaneGroupBuild& build);
};

// The factory of a group made from the group area and the camera alone.
template <class Group>
CCameraBaseDlg* MakePlainGroup(PaneGroupBuild& build);

// What the factories share while one layout is built: where the groups go, the camera they serve, the
// pane's named groups, and the groups that follow a change another group makes.
class PaneGroupBuild {
  public:
    PaneGroupBuild(CCameraPane& pane, wxWindow* area, const CameraGroupContext& context, bool driverLayout);

    wxWindow* Area() const { return area_; }
    const CameraGroupContext& Context() const { return context_; }
    CCameraPane& Pane() const { return pane_; }
    // The layout of cameras the driver runs.
    bool DriverLayout() const { return driverLayout_; }
    // The groups the pane reaches by name, filled in by their factories.
    PaneNamedGroups& Named() const;
    // How the capture group shows Snap and Record (CameraSidebar\button).
    int CaptureButtons() const;

    // The groups whose ranges follow the sample format read the camera again after the format groups'
    // change, once the event that made it is done: as UpdateControls, as RefreshValues (the precise
    // frame-rate range), or by a call of their own.
    CCameraBaseDlg* FollowFormat(CCameraBaseDlg* group);
    CCameraBaseDlg* FollowFrameRate(CCameraBaseDlg* group);
    CCameraBaseDlg* FollowFormat(CCameraBaseDlg* group, void (*call)(CCameraBaseDlg&, intptr_t));
    // What a format group calls after it changed the sample format.
    std::function<void()> FormatChangedCall() const;

    // The histogram and shutter groups' tokens once they exist (0 before), for the groups that tell them
    // of a change.
    const std::shared_ptr<uintptr_t>& HistogramToken() const { return histogramToken_; }
    const std::shared_ptr<uintptr_t>& ShutterToken() const { return shutterToken_; }

  private:
    CCameraPane& pane_;
    wxWindow* area_;
    CameraGroupContext context_;
    bool driverLayout_;
    using FormatFollower = std::pair<uintptr_t, void (*)(CCameraBaseDlg&, intptr_t)>;
    std::shared_ptr<std::vector<FormatFollower>> formatFollowers_ =
        std::make_shared<std::vector<FormatFollower>>();
    std::shared_ptr<uintptr_t> histogramToken_ = std::make_shared<uintptr_t>(0);
    std::shared_ptr<uintptr_t> shutterToken_ = std::make_shared<uintptr_t>(0);
};

template <class Group>
CCameraBaseDlg* MakePlainGroup(PaneGroupBuild& build) {
    return new Group(build.Area(), build.Context());
}
