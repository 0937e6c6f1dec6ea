// LiveStitchWindow.cpp - the panorama window's status-bar layout and calibration while live stitching runs.
#include "app/stitch/LiveStitchWindow.h"

#include "app/MainFrame.h"
#include "app/Profile.h"
#include "app/images/BrowseCommand.h"
#include "app/images/ScopeFrame.h"
#include "app/live/VideoFrame.h"
#include "app/stitch/LiveStitch.h"
#include "browse/ThumbnailStrip.h"
#include "controls/WindowMessages.h"

namespace {

bool IsActiveChild(const CScopeView& view) {
    return g_mainFrame && g_mainFrame->GetActiveChild() == view.GetParent();
}

}  // namespace

void BeginLiveStitchWindow(CScopeView& view, CVideoFrame& live, const Profile& profile) {
    if (auto* frame = dynamic_cast<CScopeFrame*>(view.GetParent()))
        frame->SetStatusLayoutRule([target = &view] {
            return LiveStitchView() == target ? kMsgStitchStatusLayout : kMsgImageStatusLayout;
        });
    // After the image layout the new window asked for as it opened.
    if (g_mainFrame)
        g_mainFrame->CallAfter([] {
            if (CScopeView* running = LiveStitchView(); running && IsActiveChild(*running))
                SendFrameMessage(g_mainFrame, kMsgStitchStatusLayout, 1, 0);
        });
    if (profile.GetInt("Stitch", "Res", 1) == 0 || !live.View()) return;
    // The live view's calibration is that of the optics scaled to the displayed frame, whose pixels the
    // panorama keeps.
    const double resolution = live.View()->Layers().calibration.resolution;
    if (resolution > 0) view.SetResolution(resolution);
}

void EndLiveStitchWindow(CScopeView* view, bool kept) {
    if (!view || !g_mainFrame) return;
    if (CThumbnailFrame* strip = CurrentThumbnailFrame(); strip && kept)
        strip->view()->RefreshViewThumbnail(view);
    if (IsActiveChild(*view)) SendFrameMessage(g_mainFrame, kMsgImageStatusLayout, 1, 0);
}
