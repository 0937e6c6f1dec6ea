// LiveStitch.cpp - the live stitching session: the frame hook, the stitcher's reports on the window, and its
// end.
#include "app/stitch/LiveStitch.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/Profile.h"
#include "app/StartupSettings.h"
#include "app/images/ImageFrames.h"
#include "app/live/VideoFrame.h"
#include "app/stitch/LiveStitchWindow.h"
#include "app/stitch/StitchOverlay.h"
#include "camera/CameraPane.h"
#include "camera/RunModeFlags.h"
#include "capture/LiveVideoGeometry.h"
#include "commands/CommandNames.h"
#include "controls/UpdateUiTable.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/lingo/Lingo.h"
#include "view/ScopeView.h"

namespace {

constexpr int kLiveStitchCanvasFrames = 4;
constexpr int kStitchFirstFrameOffset = 2;
constexpr int kStitchWholeLayout = 255;
// Canvas pixels the frame may move on before scroll mode centres it again.
constexpr int kStitchScrollTolerance = 16;
// The window shows the canvas scaled down by a whole factor until its longer side fits this many pixels;
// the kept panorama has the full size.
constexpr int kStitchShownSide = 4096;
constexpr size_t kStitchBytesPerPixel = 3;
constexpr auto kStitchInFlightPoll = std::chrono::milliseconds(1);
// The outline's pen, in pixels at 96 dots per inch.
constexpr int kStitchOutlinePen = 2;
constexpr float kStitchPercent = 100;

// The part of the canvas that frames painted since the window last read it (canvas pixels, top row first),
// or the whole canvas.
struct StitchDirty {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool any = false, all = false;
    void Add(int l, int t, int r, int b) {
        left = any ? std::min(left, l) : l;
        top = any ? std::min(top, t) : t;
        right = any ? std::max(right, r) : r;
        bottom = any ? std::max(bottom, b) : b;
        any = true;
    }
};

size_t StitchRowBytes(int width) {
    return (size_t(width) * kStitchBytesPerPixel + 3) / 4 * 4;
}

class LiveStitchSession {
  public:
    ~LiveStitchSession() { Stop(false); }
    void Stop(bool keep);
    // The stitcher's latest report on the window (user-interface thread).
    void ShowLatest();
    // A stitcher error: stop keeping the panorama, then tell the user.
    void Fail(int32_t code);
    // Keeps the current frame in sight: re-centred once it moved on by more than the tolerance (scroll mode),
    // or once it leaves the visible part.
    void FollowFrame();
    // The whole canvas, scaled down by the shown scale, becomes the window's image.
    void ReadWhole(int width, int height);
    // Only the changed part of the canvas is read into the window's image.
    void ReadPart(const StitchDirty& changed);
    // Where the current frame lies in the window (client pixels).
    wxRect FrameOnScreen() const;
    // The frame's outline, its match and the growing notice over the panorama.
    void DrawOverlay(wxDC& dc) const;

    CVideoFrame* live = nullptr;
    FramehubHandle handle = nullptr;
    CScopeView* view = nullptr;
    Profile* profile = nullptr;
    std::function<CCameraPane*()> pane;
    PixworkStitcher* stitcher = nullptr;
    int frameWidth = 0, frameHeight = 0;
    bool scrollMode = true;
    int lastScrollX = 0, lastScrollY = 0;
    std::weak_ptr<LiveStitchSession> self;
    std::atomic<bool> running{false};
    // Freeze: while cleared, frames go past the stitcher.
    std::atomic<bool> feeding{true};
    std::atomic<int> framesInFlight{0};
    // Reports coalesce: one call to the user-interface thread waits at a time and shows the latest.
    std::atomic<bool> showPosted{false};
    std::mutex latestLock;
    PixworkStitchUpdate latest;
    StitchDirty dirty;
    // The canvas grows: from the stitcher's notice until a frame is placed on the grown canvas.
    bool expanding = false;
    PixworkStitchUpdate shown;
    bool shownExpanding = false;
    // Canvas pixels per pixel of the window's image.
    int shownScale = 1;
};

std::shared_ptr<LiveStitchSession>& CurrentStitch() {
    static std::shared_ptr<LiveStitchSession> session;
    return session;
}

unsigned& StitchWindowsOpened() {
    static unsigned count = 0;
    return count;
}

std::string StitchText(const char* key) {
    return lingo_string_utf8(key);
}

void WarnStitch(const char* key) {
    wxMessageBox(wxString::FromUTF8(StitchText(key)), wxTheApp->GetAppDisplayName(), wxOK | wxICON_WARNING,
                 wxTheApp->GetTopWindow());
}

// Engine thread: every live frame. The count comes before the test, so Stop sees every call that may still
// reach the stitcher.
void OnStitchFrame(void* context, uint8_t* pixels, int width, int height, int bitsPerSample) {
    auto* session = static_cast<LiveStitchSession*>(context);
    session->framesInFlight.fetch_add(1);
    if (session->running.load() && session->feeding.load())
        pixwork_stitch_frame(session->stitcher, pixels, width, height, bitsPerSample, 0);
    session->framesInFlight.fetch_sub(1);
}

// Stitcher thread: the latest report goes to the window once the window has shown the one before.
void PostShowLatest(LiveStitchSession* session) {
    if (session->showPosted.exchange(true) || !wxTheApp) return;
    std::weak_ptr<LiveStitchSession> weak = session->self;
    wxTheApp->CallAfter([weak] {
        if (auto alive = weak.lock()) alive->ShowLatest();
    });
}

// Stitcher thread.
void OnStitchUpdate(void* context, const PixworkStitchUpdate& update) {
    auto* session = static_cast<LiveStitchSession*>(context);
    if (!session->running.load()) return;
    {
        std::lock_guard guard(session->latestLock);
        session->latest = update;
        if (update.canvasResized)
            session->dirty.all = true;
        else
            session->expanding = false;
        const int top = update.canvasHeight - update.frameY - session->frameHeight;
        if (update.contentChanged)
            session->dirty.Add(update.frameX, top, update.frameX + session->frameWidth,
                               top + session->frameHeight);
    }
    PostShowLatest(session);
}

// Stitcher thread.
void OnStitchStatus(void* context, int32_t code) {
    auto* session = static_cast<LiveStitchSession*>(context);
    if (!session->running.load() || !wxTheApp) return;
    if (code == kStitchExpanding) {
        {
            std::lock_guard guard(session->latestLock);
            session->expanding = true;
        }
        return PostShowLatest(session);
    }
    std::weak_ptr<LiveStitchSession> weak = session->self;
    wxTheApp->CallAfter([weak, code] {
        if (auto alive = weak.lock()) alive->Fail(code);
    });
}

}  // namespace

void LiveStitchSession::ShowLatest() {
    showPosted = false;
    if (!running || !view) return;
    StitchDirty changed;
    {
        std::lock_guard guard(latestLock);
        shown = latest;
        shownExpanding = expanding;
        changed = std::exchange(dirty, {});
    }
    const int scale = std::max(
        1, (std::max(shown.canvasWidth, shown.canvasHeight) + kStitchShownSide - 1) / kStitchShownSide);
    const int width = shown.canvasWidth / scale, height = shown.canvasHeight / scale;
    const BitmapInfoHeader* header = view->Image() ? DibHeader(view->Image()) : nullptr;
    if (!header || header->biWidth != width || header->biHeight != height || scale != shownScale ||
        changed.all) {
        shownScale = scale;
        ReadWhole(width, height);
    } else if (changed.any) {
        ReadPart(changed);
    } else {
        // The outline, its match or the notice changed.
        view->Refresh(false);
    }
    FollowFrame();
}

wxRect LiveStitchSession::FrameOnScreen() const {
    const ZoomRatio zoom = view->Zoom();
    // Canvas pixels to view pixels: the shown scale, then the zoom.
    const auto zoomed = [&zoom, this](int pixels) {
        return int(int64_t(pixels) * zoom.num / (int64_t(zoom.den) * shownScale));
    };
    // The canvas rows above what a whole scale covers are not shown.
    const int shownRows = int(DibHeight(*DibHeader(view->Image()))) * shownScale;
    const ViewPoint scroll = view->ScrollPosition();
    const ViewRect display = view->GetImageDisplayRect().Offset(-scroll.x, -scroll.y);
    return {display.left + zoomed(shown.frameX), display.top + zoomed(shownRows - shown.frameY - frameHeight),
            zoomed(frameWidth), zoomed(frameHeight)};
}

void LiveStitchSession::DrawOverlay(wxDC& dc) const {
    if (!running || !view || !view->Image()) return;
    DrawStitchOverlay(dc, StitchOverlayFor(shown.matchState, shown.match * kStitchPercent, shownExpanding),
                      FrameOnScreen(), view->FromDIP(kStitchOutlinePen));
}

void LiveStitchSession::ReadWhole(int width, int height) {
    DibBuffer canvas = AllocateDib(width, height, 24);
    if (!canvas) return Fail(kStitchNoMemory);
    if (pixwork_stitch_readdata(stitcher, DibPixels(canvas.get()), width, height, 0, 0, width * shownScale,
                                height * shownScale) < 0)
        return;
    view->SetImage(std::move(canvas));
    view->UpdateImageLayout(kStitchWholeLayout);
    view->Refresh(false);
}

void LiveStitchSession::ReadPart(const StitchDirty& changed) {
    const int k = shownScale;
    const BitmapInfoHeader& header = *DibHeader(view->Image());
    const int width = header.biWidth, height = header.biHeight;
    // The canvas rows above what a whole scale covers are not shown.
    const int dropped = shown.canvasHeight - height * k;
    const int c0 = std::clamp(changed.left / k, 0, width),
              c1 = std::clamp((changed.right + k - 1) / k, 0, width);
    const int r0 = std::clamp((changed.top - dropped) / k, 0, height);
    const int r1 = std::clamp((changed.bottom - dropped + k - 1) / k, 0, height);
    if (c0 >= c1 || r0 >= r1) return;
    const int w = c1 - c0, h = r1 - r0;
    std::vector<uint8_t> part(StitchRowBytes(w) * size_t(h));
    if (pixwork_stitch_readdata(stitcher, part.data(), w, h, c0 * k, shown.canvasHeight - dropped - r1 * k,
                                w * k, h * k) < 0)
        return;
    // Both are bottom-up: the part's first row is the lowest of the changed rows.
    uint8_t* rows = DibPixels(view->Image());
    const size_t stride = DibStride(header);
    for (int j = 0; j < h; ++j)
        std::memcpy(rows + size_t(height - r0 - h + j) * stride + size_t(c0) * kStitchBytesPerPixel,
                    part.data() + size_t(j) * StitchRowBytes(w), size_t(w) * kStitchBytesPerPixel);
    view->InvalidateDisplayCache();
    view->Refresh(false);
}

void LiveStitchSession::FollowFrame() {
    const int tolerance = scrollMode ? kStitchScrollTolerance : 0;
    if (std::abs(shown.frameX - lastScrollX) <= tolerance &&
        std::abs(shown.frameY - lastScrollY) <= tolerance && !shown.canvasResized)
        return;
    const ZoomRatio zoom = view->Zoom();
    // Canvas pixels to view pixels: the shown scale, then the zoom.
    const auto zoomed = [&zoom, this](int pixels) {
        return int(int64_t(pixels) * zoom.num / (int64_t(zoom.den) * shownScale));
    };
    const wxSize client = view->GetClientSize();
    const ViewPoint at = view->ScrollPosition();
    // One axis: the new scroll position for a frame at `place` of `frame` pixels on a canvas of `canvas`.
    const auto follow = [this](int position, int visible, int frame, int canvas, int place) {
        if (visible >= canvas) return 0;
        if (frame > visible) return position;
        const bool outside = place < position || place + frame > position + visible;
        if (!scrollMode && !outside) return position;
        return std::clamp(place - (visible - frame) / 2, 0, canvas - visible);
    };
    const int x = follow(at.x, client.x, zoomed(frameWidth), zoomed(shown.canvasWidth), zoomed(shown.frameX));
    const int y = follow(at.y, client.y, zoomed(frameHeight), zoomed(shown.canvasHeight),
                         zoomed(shown.canvasHeight - shown.frameY - frameHeight));
    if (x == at.x && y == at.y) return;
    lastScrollX = shown.frameX;
    lastScrollY = shown.frameY;
    view->ScrollBy({at.x - x, at.y - y});
}

void LiveStitchSession::Fail(int32_t code) {
    if (!running || CurrentStitch().get() != this) return;
    StopLiveStitch(true);
    WarnStitch(code == kStitchNoMemory || code == kStitchNoFrameMemory ? "ids_memory" : "ids_errgeneric");
}

void LiveStitchSession::Stop(bool keep) {
    if (!running.exchange(false)) return;
    // The hook goes first: its removal waits for a call in progress, and no later call reaches the stitcher.
    framehub_frame_pre(handle, 0, &OnStitchFrame, this);
    while (framesInFlight.load() > 0)
        std::this_thread::sleep_for(kStitchInFlightPoll);
    const bool autocrop = profile->GetInt("Stitch", "AutoCrop", 1) != 0;
    DibBuffer result(pixwork_stitch_stop(stitcher, keep ? 1 : 0, autocrop ? 1 : 0));
    pixwork_stitch_delete(stitcher);
    stitcher = nullptr;
    if (CCameraPane* cameraPane = pane ? pane() : nullptr) cameraPane->SetRunMode(false, kRunStitching);
    if (view) {
        view->SetLiveResult(false);
        view->SetTopDrawing({});
        view->Refresh(false);
    }
    if (!keep || !view) return;
    if (!result) return WarnStitch("ids_memory");
    const int dpi = profile->GetInt("Settings", "CaptureDPI", 0);
    DibHeader(result.get())->biXPelsPerMeter = dpi;
    DibHeader(result.get())->biYPelsPerMeter = dpi;
    view->BeforeImageChange();
    view->SetImage(std::move(result));
    view->PushImageStep(StitchText("ids_open"));
    view->UpdateImageLayout(kStitchWholeLayout);
    view->OnImageModified(true);
}

bool LiveStitchRunning() {
    return CurrentStitch() != nullptr;
}

CScopeView* LiveStitchView() {
    return CurrentStitch() ? CurrentStitch()->view : nullptr;
}

PixworkStitchUpdate LiveStitchShown() {
    return CurrentStitch() ? CurrentStitch()->shown : PixworkStitchUpdate{};
}

wxRect LiveStitchFrameOnScreen() {
    const auto& session = CurrentStitch();
    return session && session->view && session->view->Image() ? session->FrameOnScreen() : wxRect();
}

bool StartLiveStitch(CVideoFrame& live, ImageFrames& frames, const RulerSettings& settings, Profile& profile,
                     std::function<CCameraPane*()> pane) {
    FramehubHandle handle = live.CaptureHandle();
    // Frames reach the hook at the displayed size: region, rotation and digital binning applied.
    const int width = GetVideoWidth(), height = GetVideoHeight();
    if (CurrentStitch() || !handle || width < 1 || height < 1) return false;
    auto session = std::make_shared<LiveStitchSession>();
    session->self = session;
    session->live = &live;
    session->handle = handle;
    session->profile = &profile;
    session->pane = std::move(pane);
    session->frameWidth = width;
    session->frameHeight = height;
    session->scrollMode = settings.stitchScrollMode;
    session->lastScrollX = kStitchFirstFrameOffset * width;
    session->lastScrollY = kStitchFirstFrameOffset * height;
    session->stitcher =
        pixwork_stitch_newV3(0, 0, width, height, settings.stitchBackground, settings.stitchPrecision,
                             settings.stitchThreshold, &OnStitchUpdate, &OnStitchStatus, session.get());
    if (!session->stitcher) return false;
    const int canvasWidth = kLiveStitchCanvasFrames * width, canvasHeight = kLiveStitchCanvasFrames * height;
    DibBuffer canvas = AllocateDib(canvasWidth, canvasHeight, 24);
    if (!canvas || pixwork_stitch_start(session->stitcher) < 0 ||
        pixwork_stitch_readdata(session->stitcher, DibPixels(canvas.get()), canvasWidth, canvasHeight, 0, 0,
                                canvasWidth, canvasHeight) < 0) {
        pixwork_stitch_delete(session->stitcher);
        session->stitcher = nullptr;
        return false;
    }
    session->view = frames.NewImageFrame(std::move(canvas));
    if (!session->view) {
        pixwork_stitch_delete(session->stitcher);
        session->stitcher = nullptr;
        return false;
    }
    session->view->SetTitle(StitchText("ids_stitch") + std::to_string(++StitchWindowsOpened()));
    // While it grows the panorama is no image to process or save; the frame's outline lies over it.
    session->view->SetLiveResult(true);
    std::weak_ptr<LiveStitchSession> drawn = session;
    session->view->SetTopDrawing([drawn](wxDC& dc) {
        if (auto alive = drawn.lock()) alive->DrawOverlay(dc);
    });
    session->shown.canvasWidth = canvasWidth;
    session->shown.canvasHeight = canvasHeight;
    // Closing the panorama's window ends live stitching; what it showed goes with it.
    CScopeView* view = session->view;
    view->Bind(wxEVT_DESTROY, [view](wxWindowDestroyEvent& e) {
        e.Skip();
        if (e.GetEventObject() != view || !CurrentStitch() || CurrentStitch()->view != view) return;
        CurrentStitch()->view = nullptr;
        StopLiveStitch(false);
    });
    // Freeze in the panorama's window holds the panorama while the camera moves on, and lets it go on.
    const auto stitching = [view] { return CurrentStitch() && CurrentStitch()->view == view; };
    wxWindow* frame = view->GetParent();
    frame->Bind(
        wxEVT_MENU,
        [stitching](wxCommandEvent& e) {
            if (!stitching()) return e.Skip();
            CurrentStitch()->feeding = !CurrentStitch()->feeding;
        },
        kCmdFreeze);
    BindUpdateUi(
        *frame,
        [stitching](wxUpdateUIEvent& e) {
            e.Enable(stitching());
            e.Check(!stitching() || !CurrentStitch()->feeding);
        },
        kCmdFreeze);
    if (CCameraPane* cameraPane = session->pane ? session->pane() : nullptr)
        cameraPane->SetRunMode(true, kRunStitching);
    session->running = true;
    CurrentStitch() = session;
    BeginLiveStitchWindow(*view, live, profile);
    framehub_frame_pre(handle, 1, &OnStitchFrame, session.get());
    return true;
}

void StopLiveStitch(bool keep) {
    // Out of the current slot first: what the stop shows may ask the user, and the Stitch command must
    // already see live stitching ended.
    std::shared_ptr<LiveStitchSession> session = std::move(CurrentStitch());
    if (!session) return;
    session->Stop(keep);
    EndLiveStitchWindow(session->view, keep);
}

void ConnectLiveStitchToLiveFrames() {
    SetLiveCaptureClosing("stitch", [](CVideoFrame& live) {
        if (CurrentStitch() && CurrentStitch()->live == &live) StopLiveStitch(true);
    });
}
