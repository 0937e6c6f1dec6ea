// EdfCommand.cpp - collecting the open images for focus stacking, the wizard, the job and its result window.
#include "app/EdfCommand.h"

#include <wx/frame.h>
#include <wx/mdi.h>

#include <algorithm>

#include "app/Profile.h"
#include "app/edf/LiveEdf.h"
#include "app/images/ImageFrames.h"
#include "app/live/VideoFrame.h"
#include "app/stitch/LiveStitch.h"
#include "commands/CommandNames.h"
#include "controls/UpdateUiTable.h"
#include "imaging/multi/stacking/EdfProgressDlg.h"
#include "imaging/multi/stacking/EdfWizard.h"
#include "platform/framehub/FramehubCapture.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"
#include "view/TemporaryImage.h"

namespace {

// Runs focus stacking from one menu command whose meaning depends on the active child window. The
// update handler and the menu handler test the same cases in the same order: live panorama,
// running live stack, live frame, then open still images. For stills, the views are gathered into
// candidates, the wizard picks among them and the progress dialog hands the fused image to
// OpenEdfResult. A change to one handler's conditions needs the same change in the other, or the
// menu item's state and its action drift apart.
constexpr int kEdfDepth = 24;
constexpr double kSmallestResolution = 0x1p-52;  // below it a result counts as uncalibrated

bool GivesEdfSource(CScopeView* view) {
    // The null and image tests come first because the depth is read from the image's header.
    // Palette, 32-bit and deep colour images are left out.
    return view && !view->IsLive() && view->HasImage() && DibHeader(view->Image())->biBitCount == kEdfDepth;
}

std::string EdfSourceName(CScopeView* view) {
    const std::string& path = view->SourcePath();
    // "/data/cells.tif" gives "cells.tif". Without a slash rfind returns npos, which wraps to 0
    // when 1 is added, so the whole path is kept.
    if (!path.empty()) return path.substr(path.rfind('/') + 1);
    // An image without a path is named by the title of the nearest enclosing child frame.
    for (wxWindow* w = view; w; w = w->GetParent())
        if (auto* frame = dynamic_cast<wxMDIChildFrame*>(w)) return frame->GetTitle().utf8_string();
    return "Untitled";
}

// The live frame has one frame hook: live focus stacking takes it only while no other live tool holds it
// and live stitching does not run, and only while a frame can be had.
bool CanStackLive(CVideoFrame& live) {
    FramehubHandle handle = live.CaptureHandle();
    // The handle is tested first, so the capture calls after it never receive a null one.
    return handle && !LiveStitchRunning() && !framehub_frame_pre_held(handle) &&
           framehub_can_grab(handle, kFramehubRgb24);
}

// The window of the growing live panorama is active: focus stacking is not offered there.
bool LivePanoramaActive(wxFrame& main) {
    auto* parent = dynamic_cast<wxMDIParentFrame*>(&main);
    CScopeView* panorama = LiveStitchView();
    return parent && panorama && parent->GetActiveChild() &&
           panorama->GetParent() == parent->GetActiveChild();
}

// The active child when it is a live frame.
CVideoFrame* ActiveLiveVideoFrame(wxFrame& main) {
    auto* parent = dynamic_cast<wxMDIParentFrame*>(&main);
    return dynamic_cast<CVideoFrame*>(parent ? parent->GetActiveChild() : nullptr);
}

bool ActiveChildIsLive(wxFrame& main) {
    auto* parent = dynamic_cast<wxMDIParentFrame*>(&main);
    wxMDIChildFrame* child = parent ? parent->GetActiveChild() : nullptr;
    if (!child) return false;
    // Looks for a live view placed directly in the active child, so a live child that is not a
    // CVideoFrame is recognised too.
    for (CScopeView* view : ScopeViewList())
        if (view->IsLive() && wxGetTopLevelParent(view) == wxGetTopLevelParent(child) &&
            view->GetParent() == child)
            return true;
    return false;
}

}  // namespace

CScopeView* OpenEdfResult(ImageFrames& frames, DibBuffer result, bool temporary, double resolution) {
    CScopeView* view = temporary ? frames.NewCapturedImageFrame(std::move(result), {}, resolution)
                                 : frames.NewImageFrame(std::move(result));
    // A resolution of 0 is below 2^-52, so SetResolution is skipped.
    if (view && resolution >= kSmallestResolution) view->SetResolution(resolution);
    return view;
}

void BindEdfCommand(wxFrame& main, ImageFrames& frames, Profile& profile) {
    BindUpdateUi(
        main,
        [&main](wxUpdateUIEvent& e) {
            // A running live stack is stopped from any frame; a live frame stacks while it can grab.
            if (LivePanoramaActive(main)) return e.Enable(false);
            // Comes before the live frame test: a stack in progress must stay stoppable even
            // though CanStackLive may be false by then.
            if (RunningLiveEdf()) {
                e.Enable(true);
                return;
            }
            if (CVideoFrame* live = ActiveLiveVideoFrame(main)) {
                e.Enable(CanStackLive(*live));
                return;
            }
            const auto& views = ScopeViewList();
            e.Enable(!ActiveChildIsLive(main) &&
                     std::count_if(views.begin(), views.end(), GivesEdfSource) >= 2);
        },
        kCmdFocusStack);
    main.Bind(
        wxEVT_MENU,
        [&main, &frames, &profile](wxCommandEvent&) {
            if (LivePanoramaActive(main)) return;
            if (RunningLiveEdf()) {
                StopLiveEdf();
                return;
            }
            if (CVideoFrame* live = ActiveLiveVideoFrame(main)) {
                // Tested again here because the capture may have changed since the menu item was
                // last updated.
                if (auto* parent = dynamic_cast<wxMDIParentFrame*>(&main); parent && CanStackLive(*live))
                    OpenLiveEdf(*parent, *live, profile);
                return;
            }
            if (ActiveChildIsLive(main)) return;
            std::vector<EdfCandidate> candidates;
            std::vector<double> resolutions;
            // The result is temporary only when every candidate is.
            bool temporary = true;
            for (CScopeView* view : ScopeViewList()) {
                if (!GivesEdfSource(view)) continue;
                // Two temporary images and one that is not give false, and the result opens
                // through NewImageFrame.
                temporary = temporary && IsTemporaryImage(view);
                const double resolution = view->Layers().calibration.resolution;
                resolutions.push_back(resolution);
                // The image pointer is fetched when the wizard asks for it, not stored now; the
                // view must therefore outlive the wizard's calls.
                candidates.push_back({EdfSourceName(view), [view] { return view->Image(); }, resolution});
            }
            if (candidates.size() < 2) return;
            EdfSettings settings{[&profile](const std::string& section, const std::string& name, int def) {
                                     return profile.GetInt(section, name, def);
                                 },
                                 [&profile](const std::string& section, const std::string& name, int value) {
                                     profile.WriteInt(section, name, value);
                                 }};
            EdfWizard wizard(&main, kEdfFromOpenImages, std::move(settings), std::move(candidates));
            if (!wizard.Run()) return;
            // The resolutions of all candidates count here, including images the user left out in
            // the wizard.
            const double resolution = CommonEdfResolution(resolutions);
            std::vector<const uint8_t*> images;
            for (uint8_t* image : wizard.ChosenImages())
                images.push_back(image);
            // The dialog receives bare pointers to the chosen images, not copies made here.
            // Resolution and flag are captured by value, the frames by reference.
            EdfProgressDlg progress(&main, std::move(images), wizard.Method(), wizard.Alignment(),
                                    wizard.Params(),
                                    {[&frames, resolution, temporary](DibBuffer result) {
                                         OpenEdfResult(frames, std::move(result), temporary, resolution);
                                     },
                                     {}});
            progress.ShowModal();
        },
        kCmdFocusStack);
}
