// StitchHdrCommand.cpp - collecting the open images for stitching and HDR, the dialogs and the results.
#include "app/StitchHdrCommand.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/mdi.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/EdfCommand.h"
#include "app/Profile.h"
#include "app/edf/LiveEdf.h"
#include "app/images/ImageFrames.h"
#include "app/live/VideoFrame.h"
#include "app/stitch/LiveStitch.h"
#include "browse/FileJobs.h"
#include "commands/CommandNames.h"
#include "controls/UpdateUiTable.h"
#include "imaging/multi/stitch/HdrDlg.h"
#include "imaging/multi/stitch/StitchWizard.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/lingo/Lingo.h"
#include "platform/pixwork/Pixwork.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"
#include "view/TemporaryImage.h"

namespace {

constexpr size_t kFewestStitchImages = 2;
constexpr int kGreyDepth = 8;
constexpr int kColourDepth = 24;

bool FixesKind(int bitCount) {
    return bitCount == kGreyDepth || bitCount == kColourDepth || IsDeepRgbBitCount(bitCount);
}

std::string CandidateTitle(CScopeView* view) {
    const std::string& path = view->SourcePath();
    if (!path.empty()) return path;
    for (wxWindow* w = view; w; w = w->GetParent())
        if (auto* frame = dynamic_cast<wxMDIChildFrame*>(w)) return frame->GetTitle().utf8_string();
    return {};
}

std::vector<ImageListItem> CandidateItems(const std::vector<CScopeView*>& views) {
    std::vector<ImageListItem> items;
    for (CScopeView* view : views) {
        const std::string title = CandidateTitle(view);
        if (title.empty()) continue;
        items.push_back(
            {ImageListName(title), [view] { return view->Image(); }, view->Document().Info().Resolution()});
    }
    return items;
}

bool StitchActiveChildIsLive(wxFrame& main) {
    auto* parent = dynamic_cast<wxMDIParentFrame*>(&main);
    wxMDIChildFrame* child = parent ? parent->GetActiveChild() : nullptr;
    if (!child) return false;
    for (CScopeView* view : ScopeViewList())
        if (view->IsLive() && view->GetParent() == child) return true;
    return false;
}

// The active child when it is a live frame with an open capture.
CVideoFrame* StitchActiveLiveFrame(wxFrame& main) {
    auto* parent = dynamic_cast<wxMDIParentFrame*>(&main);
    auto* live = dynamic_cast<CVideoFrame*>(parent ? parent->GetActiveChild() : nullptr);
    return live && live->CaptureHandle() ? live : nullptr;
}

// The live frame has one frame hook: live stitching takes it only while no other live tool holds it and
// no live focus stack runs, and only while a frame can be had.
bool CanStitchLive(CVideoFrame& live) {
    FramehubHandle handle = live.CaptureHandle();
    return !RunningLiveEdf() && !framehub_frame_pre_held(handle) && framehub_can_grab(handle, kFramehubRgb24);
}

StitchSettings ProfileStitchSettings(Profile& profile) {
    return {[&profile](const std::string& section, const std::string& name, int def) {
                return profile.GetInt(section, name, def);
            },
            [&profile](const std::string& section, const std::string& name, int value) {
                profile.WriteInt(section, name, value);
            }};
}

void ShowFailure(wxFrame& main, const char* key) {
    wxMessageBox(wxString::FromUTF8(lingo_string_utf8(key)), wxTheApp->GetAppDisplayName(),
                 wxOK | wxICON_ERROR, &main);
}

void StitchOpenImages(wxFrame& main, ImageFrames& frames, Profile& profile) {
    const std::vector<CScopeView*> views = StitchHdrCandidates();
    if (views.size() < kFewestStitchImages) return;
    std::vector<double> resolutions;
    // The panorama is temporary only when every candidate is.
    bool temporary = true;
    for (CScopeView* view : views) {
        resolutions.push_back(view->Document().Info().Resolution());
        temporary = temporary && IsTemporaryImage(view);
    }
    const double resolution = CommonEdfResolution(resolutions);
    CStitchPropertySheet wizard(&main, ProfileStitchSettings(profile), CandidateItems(views));
    if (!wizard.Run() || wizard.imagePage()->picker().Selected().size() < kFewestStitchImages) return;
    const ImagePicker& picker = wizard.imagePage()->picker();
    std::vector<const uint8_t*> images;
    for (uint8_t* image : picker.SelectedImages())
        images.push_back(image);
    std::vector<std::string> names;
    for (size_t index : picker.Selected())
        names.push_back(picker.Available()[index].name);
    RunStitchImagesJob(&main, images, names, wizard.Options(),
                       [&frames, temporary, resolution](DibBuffer result) {
                           OpenEdfResult(frames, std::move(result), temporary, resolution);
                       });
}

void MergeOpenImages(wxFrame& main, ImageFrames& frames) {
    const std::vector<CScopeView*> views = StitchHdrCandidates();
    if (views.size() < kFewestStitchImages) return;
    CHdrDlg dialog(&main, CandidateItems(views));
    if (dialog.ShowModal() != wxID_OK || dialog.picker().Selected().size() < kFewestStitchImages) return;
    const ImagePicker& picker = dialog.picker();
    const double resolution = picker.Available()[picker.Selected().front()].resolution;
    std::vector<const uint8_t*> images;
    for (uint8_t* image : picker.SelectedImages())
        images.push_back(image);
    DibBuffer result;
    {
        wxBusyCursor busy;
        result.reset(pwx_hdr(images.data(), int(images.size())));
    }
    if (!result) return ShowFailure(main, "ids_hdrfail");
    // A merge of exposures is new work, never a temporary image.
    OpenEdfResult(frames, std::move(result), false, resolution);
}

}  // namespace

std::vector<CScopeView*> StitchHdrCandidates() {
    std::vector<CScopeView*> candidates;
    int kind = 0;
    for (CScopeView* view : ScopeViewList()) {
        if (view->IsLive() || !view->HasImage()) continue;
        const int bitCount = DibHeader(view->Image())->biBitCount;
        if (kind == 0 && FixesKind(bitCount)) kind = bitCount;
        if (kind != 0 && bitCount == kind) candidates.push_back(view);
    }
    return candidates;
}

void BindStitchHdrCommands(wxFrame& main, ImageFrames& frames, Profile& profile,
                           const RulerSettings& settings, std::function<CCameraPane*()> pane) {
    ConnectLiveStitchToLiveFrames();
    main.Bind(wxEVT_DESTROY, [&main](wxWindowDestroyEvent& e) {
        e.Skip();
        if (e.GetEventObject() == &main) StopLiveStitch(false);
    });
    BindUpdateUi(
        main,
        [&main](wxUpdateUIEvent& e) {
            if (LiveStitchRunning()) return e.Enable(true);
            if (CVideoFrame* live = StitchActiveLiveFrame(main)) return e.Enable(CanStitchLive(*live));
            e.Enable(!StitchActiveChildIsLive(main) && StitchHdrCandidates().size() >= kFewestStitchImages);
        },
        kCmdStitch);
    main.Bind(
        wxEVT_MENU,
        [&main, &frames, &profile, &settings, pane](wxCommandEvent&) {
            if (LiveStitchRunning()) return StopLiveStitch(true);
            if (CVideoFrame* live = StitchActiveLiveFrame(main)) {
                if (!CanStitchLive(*live)) return;
                if (!StartLiveStitch(*live, frames, settings, profile, pane))
                    ShowFailure(main, "ids_stitchfail");
                return;
            }
            if (!StitchActiveChildIsLive(main)) StitchOpenImages(main, frames, profile);
        },
        kCmdStitch);
    BindUpdateUi(
        main, [](wxUpdateUIEvent& e) { e.Enable(StitchHdrCandidates().size() >= kFewestStitchImages); },
        kCmdHdr);
    main.Bind(
        wxEVT_MENU, [&main, &frames](wxCommandEvent&) { MergeOpenImages(main, frames); }, kCmdHdr);
}
