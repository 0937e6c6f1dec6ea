// EdfView.cpp - the live focus-stacking view: frames to the fusion, the fused picture, the inset and its
// drag.
#include "app/edf/EdfView.h"

#include <wx/dcclient.h>
#include <wx/mdi.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/MainFrame.h"
#include "app/Profile.h"
#include "app/edf/EdfInset.h"
#include "app/edf/LiveEdf.h"
#include "app/images/BrowseCommand.h"
#include "app/live/VideoFrame.h"
#include "browse/ThumbnailStrip.h"
#include "camera/CameraPane.h"
#include "camera/RunModeFlags.h"
#include "commands/CommandNames.h"
#include "measure/layers/MagnificationTable.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/framehub/FramehubDraw.h"
#include "platform/lingo/Lingo.h"
#include "platform/pixwork/Pixwork.h"
#include "view/ViewEnvironment.h"

namespace {

// Passes live frames to a fusion engine and shows the fused picture with the live video over one
// corner. StartStacking prepares the image and buffers, starts the engine and hooks the frames;
// OnFrame feeds it, and OnResult brings results back, either by a message to ReadResult or through
// the texture pool. StopEdf takes this down in order and leaves a still image. A non-null engine_
// is what counts as stacking, and many overrides hand over to the base view once it is null.
// Callbacks reach the window only through posted calls and messages, and the atomics carry the
// state they share with it.
constexpr const char* kLiveEdfSection = "EDF";
constexpr int kLiveEdfDefaultMethod = 0;
constexpr int kLiveEdfDefaultCorner = 1;
constexpr int kLiveEdfDepth = 24;
constexpr int kWidePixelBytes = 4;
// Image size and calibration changed.
constexpr unsigned kLiveEdfStillLayout = 3;
// How often stopping looks whether the callbacks in flight have returned.
constexpr int kLiveEdfPollMilliseconds = 30;

// Null while there is no main window, so callers test the result before use.
CCameraPane* EdfCameraPane() {
    return g_mainFrame ? g_mainFrame->cameraPane() : nullptr;
}

}  // namespace

CEdfView::CEdfView(ViewFrameHost* frame, CVideoFrame* source, Profile& profile)
    : CScopeView(frame, FocusStackResult), source_(source), profile_(profile) {}

// Both failure paths leave engine_ and source_ null, so Stacking() is false and a later StopEdf
// returns at once. The hook comes last because frames may arrive as soon as it is set, and by then
// the sizes, pool and buffer must be ready.
bool CEdfView::StartStacking() {
    if (!source_ || !source_->CaptureHandle()) {
        source_ = nullptr;
        return false;
    }
    capture_ = source_->CaptureHandle();
    percent_ = EdfInsetPercent(profile_.GetInt(kLiveEdfSection, "Size", kEdfDefaultInsetSize));
    // The clamp keeps a stored value within the known methods before it is turned into the wide
    // form, where 0 becomes -1 and 1 becomes -2. A plain minus sign would leave method 0
    // unchanged.
    const int method =
        std::clamp(profile_.GetInt(kLiveEdfSection, "Method", kLiveEdfDefaultMethod), 0, kLiveEdfLastMethod);
    corner_ = EdfInsetCorner(profile_.GetInt(kLiveEdfSection, "Pos", kLiveEdfDefaultCorner));
    graphics_ = GetViewEnvironment().graphicsDrawing;
    // The wide form of a method, for the pool's 32-bit pictures: -1 - method.
    engine_ =
        pixwork_edf_new(graphics_ ? -1 - method : method, &CEdfView::OnResult, &CEdfView::OnError, this);
    DibBuffer picture = source_->GrabLivePicture();
    int width = 0, height = 0;
    // Without a picture from the live view, a bitmap of the capture's video size takes its place.
    // If that size is not to be had either, picture stays null and the next test fails.
    if (!picture && framehub_video_size(capture_, &width, &height))
        picture = AllocateDib(width, height, kLiveEdfDepth);
    // The null test comes before the depth test, which reads the header. The depth matters because
    // KeepPooledResult writes three bytes per pixel into this image.
    if (!engine_ || !picture || DibHeader(picture.get())->biBitCount != kLiveEdfDepth) {
        pixwork_edf_delete(engine_);
        engine_ = nullptr;
        source_ = nullptr;
        return false;
    }
    // Read before the picture is moved into the document. The pool and the wide buffer keep this
    // size for the whole run; 1920x1080 needs 8,294,400 bytes in the buffer.
    width_ = DibHeader(picture.get())->biWidth;
    height_ = int(DibHeight(*DibHeader(picture.get())));
    if (graphics_) {
        pool_ = std::make_unique<LiveTexturePool>();
        pool_->Create(width_, height_);
        pool_->SetLogLevel(GetViewEnvironment().logLevel);
        wideResult_.assign(size_t(width_) * size_t(height_) * kWidePixelBytes, 0);
    }
    if (CCameraPane* pane = EdfCameraPane()) pane->SetRunMode(true, kRunLiveEdf);
    // Shared by all windows of this kind, so each successful start gets a new number. Failed
    // starts returned above and use none up.
    static unsigned counter = 0;
    const std::string title = lingo_string_utf8("ids_edf") + std::to_string(++counter);
    // A "Res" setting of 0 gives resolution 0, and SetResolution is then not called.
    const double resolution = profile_.GetInt(kLiveEdfSection, "Res", 1) != 0
                                  ? source_->View()->Layers().calibration.resolution
                                  : 0;
    Document().AttachImage(std::move(picture), {}, 0, 0, "*" + title, nullptr, false, 0);
    if (resolution > 0) SetResolution(resolution);
    BindInset();
    // The engine is started before the hook is set, so the first hooked frame finds it running.
    pixwork_edf_start(engine_);
    framehub_frame_pre(capture_, 1, &CEdfView::OnFrame, this);
    return true;
}

// Waits until OnFrame and the pooled part of OnResult, which count themselves in inFlight_, have
// returned. A count of 0 returns without sleeping.
void CEdfView::WaitForCallbacks() const {
    while (inFlight_.load() != 0)
        wxMilliSleep(kLiveEdfPollMilliseconds);
}

// The engine has to outlive the callbacks and the last read of its result, hence the order:
// unhook, stop, wait, read, delete. A second call finds engine_ null and returns, which lets the
// frame's destructor call this after an earlier stop.
void CEdfView::StopEdf(bool refreshThumbnail) {
    if (!engine_) return;
    // Removing the hook waits for a frame in progress; stopping the fusion for its callback.
    framehub_frame_pre(capture_, 0, &CEdfView::OnFrame, nullptr);
    pixwork_edf_stop(engine_);
    WaitForCallbacks();
    if (graphics_)
        KeepPooledResult();
    else
        ReadResult();
    pixwork_edf_delete(engine_);
    // From here Stacking() is false, so the image tests and drawing below already follow the rules
    // for a still image.
    engine_ = nullptr;
    source_ = nullptr;
    capture_ = nullptr;
    LiveEdfStopped(this);
    profile_.WriteInt(kLiveEdfSection, "Pos", corner_);
    // While the main window goes, its panes and toolbar may be gone already: nothing more to show.
    if (!g_mainFrame) return;
    // A drag still under way is cancelled, so the view keeps the corner that was just stored.
    if (dragging_) EndDrag(false);
    // Now a still image: its layers take its size and calibration, and the name of the optics in use.
    UpdateImageLayout(kLiveEdfStillLayout);
    if (!GetViewEnvironment().astronomy)
        Layers().calibration.magnification = GetCurrentMagnificationName().value_or(std::u16string());
    if (CCameraPane* pane = EdfCameraPane()) pane->SetRunMode(false, kRunLiveEdf);
    InvalidateDisplayCache();
    Refresh(false);
    if (CThumbnailFrame* strip = CurrentThumbnailFrame(); strip && refreshThumbnail)
        strip->view()->RefreshViewThumbnail(this);
    // The window now counts as a still image.
    if (!GetParent()->IsBeingDeleted() && g_mainFrame->GetActiveChild() == GetParent())
        SendFrameMessage(g_mainFrame, kMsgImageStatusLayout, 1, 0);
}

// Runs only after the callbacks have ended, because it destroys the pool and reads the buffer that
// OnResult writes to.
void CEdfView::KeepPooledResult() {
    const ptrdiff_t wideStride = ptrdiff_t(width_) * kWidePixelBytes;
    // The read starts at the buffer's last row and steps backwards, which stores the picture
    // bottom-up. With 100x4 pixels the stride is 400, so the top row goes to offset 1200 and the
    // bottom row to 0.
    const bool fused = pixwork_edf_readdata(engine_, wideResult_.data() + wideStride * (height_ - 1),
                                            int32_t(-wideStride), width_, height_) == 0;
    pool_->Destroy();
    pool_.reset();
    // Nothing fused yet: the picture the window opened with stays.
    uint8_t* image = Image();
    if (!image || !fused) return;
    const BitmapInfoHeader& h = *DibHeader(image);
    // The copy below uses one width and height for both buffers, so an image of another size is
    // left as it is.
    if (h.biWidth != width_ || int(DibHeight(h)) != height_) return;
    for (int y = 0; y < height_; ++y) {
        const uint8_t* from = wideResult_.data() + wideStride * y;
        // Rows of a 24-bit bitmap are padded to four bytes, so the strides differ: 5 pixels take
        // 16 bytes here and 20 in the wide buffer.
        uint8_t* to = DibPixels(image) + DibStride(h) * size_t(y);
        // Takes the first three bytes of each pixel and drops the fourth.
        for (int x = 0; x < width_; ++x)
            std::memcpy(to + 3 * x, from + kWidePixelBytes * x, 3);
    }
    wideResult_ = {};
}

void CEdfView::ReadResult() {
    uint8_t* image = Image();
    // A result message can still be queued when stacking stops; with engine_ null it does nothing.
    if (!engine_ || !image || graphics_) return;
    const BitmapInfoHeader& h = *DibHeader(image);
    const int height = int(DibHeight(h));
    const ptrdiff_t stride = ptrdiff_t(DibStride(h));
    // The fusion's rows run from the top; the picture's are stored from the bottom.
    uint8_t* top = DibPixels(image) + stride * (height - 1);
    // A failed read leaves the shown picture and the result count unchanged.
    if (pixwork_edf_readdata(engine_, top, int32_t(-stride), h.biWidth, height) != 0) return;
    ++resultsShown_;
    InvalidateDisplayCache();
    Refresh(false);
}

void CEdfView::OnFrame(void* context, uint8_t* pixels, int width, int height, int bitsPerSample) {
    auto* view = static_cast<CEdfView*>(context);
    // Counted before anything of the view is read, so stopping waits for this call.
    view->inFlight_.fetch_add(1);
    // feeding_ is off while the frame asks about closing, running_ while the user has frozen the
    // stack. Either one keeps the frame from the fusion, yet the inset below goes on showing live
    // video.
    if (view->feeding_.load() && view->running_.load())
        pixwork_edf_frame(view->engine_, pixels, width, height, bitsPerSample, 0);
    // The inset shows the new frame, once the last one asked for was drawn.
    if (!view->insetPosted_.exchange(true)) view->CallAfter(&CEdfView::RefreshInset);
    view->inFlight_.fetch_sub(1);
}

// Without graphics drawing this only posts a message, and ReadResult fetches the picture later.
// With it the result is read and uploaded right here, so the call counts itself in inFlight_ for
// StopEdf to wait on.
void CEdfView::OnResult(void* context) {
    auto* view = static_cast<CEdfView*>(context);
    if (!view->graphics_) {
        // One result waits at a time: the next is read once this one was.
        if (!view->resultPosted_.exchange(true)) PostFrameMessage(view, kMsgLiveEdfResult, 0, 0);
        return;
    }
    view->inFlight_.fetch_add(1);
    const ptrdiff_t stride = ptrdiff_t(view->width_) * kWidePixelBytes;
    if (view->pool_ &&
        pixwork_edf_readdata(view->engine_, view->wideResult_.data() + stride * (view->height_ - 1),
                             int32_t(-stride), view->width_, view->height_) == 0) {
        view->pool_->Upload(view->wideResult_.data());
        // Every result read is uploaded, but several uploads may share one repaint, since no new
        // one is asked for until RefreshPicture clears the flag.
        if (!view->picturePosted_.exchange(true)) view->CallAfter(&CEdfView::RefreshPicture);
    }
    view->inFlight_.fetch_sub(1);
}

void CEdfView::OnError(void* context, int32_t code) {
    auto* view = static_cast<CEdfView*>(context);
    PostFrameMessage(view, kMsgLiveEdfError, code, 0);
}

void CEdfView::OnMessage(FrameMessageEvent& event) {
    if (event.Message() == kMsgLiveEdfResult) {
        // Cleared before the read, so a result that arrives during it posts a new message.
        // Clearing it afterwards could lose that one.
        resultPosted_.store(false);
        ReadResult();
    } else if (event.Message() == kMsgLiveEdfInsetSize) {
        percent_ = EdfInsetPercent(profile_.GetInt(kLiveEdfSection, "Size", kEdfDefaultInsetSize));
        Refresh(false);
    } else if (event.Message() == kMsgLiveEdfError) {
        // An error that was queued before stacking ended is dropped here, so several errors lead
        // to one message box.
        if (!Stacking()) return;
        // Stopping comes before the modal box, so no frames are fused while it is open.
        StopLiveEdf();
        const char* key = event.WParam() == kPixworkEdfOutOfMemory ? "ids_memory" : "ids_errgeneric";
        wxMessageBox(wxString::FromUTF8(lingo_string_utf8(key)), wxMessageBoxCaptionStr,
                     wxOK | wxICON_WARNING, wxGetTopLevelParent(this));
    } else {
        event.Skip();
    }
}

void CEdfView::RefreshInset() {
    insetPosted_.store(false);
    const ViewRect inset = GetInsetRect(corner_);
    // A posted call may arrive after StopEdf. capture_ is null then, the rectangle comes back
    // empty and nothing is drawn.
    if (inset.IsEmpty() || !IsShownOnScreen()) return;
    // Only the inset: the fused picture under it stays as it was drawn.
    wxClientDC dc(this);
    framehub_draw_gdi(capture_, dc, inset.left, inset.top, inset.Width(), inset.Height());
}

// Counts repaints and not results: three uploads before this call runs add one.
void CEdfView::RefreshPicture() {
    picturePosted_.store(false);
    ++resultsShown_;
    Refresh(false);
}

// Worked out from the current client and video size at each call, so a resized window needs no
// update of its own. Without a capture or a video size the rectangle is empty.
ViewRect CEdfView::GetInsetRect(int corner) const {
    int width = 0, height = 0;
    if (!capture_ || !framehub_video_size(capture_, &width, &height)) return {};
    const wxSize client = GetClientSize();
    return EdfInsetRect({0, 0, client.x, client.y}, corner, percent_, width, height);
}

bool CEdfView::CanProcessImage() const {
    return !Stacking() && CScopeView::CanProcessImage();
}

// The document holds an image from the start, but it is reported only once stacking has ended.
bool CEdfView::HasImage() const {
    return !Stacking() && CScopeView::HasImage();
}

// False only while stacking with graphics drawing, where DrawPooled paints the picture from
// DrawCustomGdi. Otherwise the base view decides.
bool CEdfView::ShouldDrawImage() const {
    return !(Stacking() && graphics_) && CScopeView::ShouldDrawImage();
}

int CEdfView::GetResultRect(ViewRect* out) const {
    if (!Stacking()) return CScopeView::GetResultRect(out);
    *out = GetInsetRect(corner_);
    return corner_;
}

bool CEdfView::NeedsOverlayComposite() const {
    return Stacking() || CScopeView::NeedsOverlayComposite();
}

// The inset rectangles are in client coordinates, so the device origin is set to 0 for the drawing
// and must be put back for whatever draws next. The order is picture, inset, outline, each over
// the one before.
void CEdfView::DrawCustomGdi(wxDC& dc, const ViewRect&) {
    if (!Stacking()) return;
    const wxPoint origin = dc.GetDeviceOrigin();
    dc.SetDeviceOrigin(0, 0);
    if (pool_) DrawPooled(dc);
    const ViewRect inset = GetInsetRect(corner_);
    framehub_draw_gdi(capture_, dc, inset.left, inset.top, inset.Width(), inset.Height());
    // A press sets dropCorner_ to the present corner, so the outline shows before the mouse has
    // moved.
    if (dragging_ && dropCorner_ != 0) {
        if (!outline_.IsOk()) outline_ = wxPen(*wxRED, 1);
        const ViewRect drop = GetInsetRect(dropCorner_);
        dc.SetPen(outline_);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(drop.left, drop.top, drop.Width(), drop.Height());
    }
    dc.SetDeviceOrigin(origin.x, origin.y);
}

void CEdfView::DrawPooled(wxDC& dc) {
    pool_->Pump();
    LiveTexturePool::Entry* front = pool_->Front();
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // Before the first upload there may be no front picture, and a dc need not have a graphics
    // context. Nothing is drawn in either case.
    if (!front || !gc) return;
    const ViewPoint scroll = ScrollPosition();
    // Moves the image's place from scrolled to client coordinates: scrolled by 100, a left edge at
    // 0 is drawn at -100.
    const ViewRect display = GetImageDisplayRect().Offset(-scroll.x, -scroll.y);
    // The bitmap stays with the pool entry, so repaints of the same picture need no new
    // conversion.
    if (front->bitmap.IsNull()) front->bitmap = gc->CreateBitmapFromImage(front->picture);
    gc->DrawBitmap(front->bitmap, display.left, display.top, display.Width(), display.Height());
    pool_->Drawn(*front);
    ++pooledDraws_;
}

// Ends a drag for every handler. With drop set the marked corner becomes the inset's corner,
// otherwise the old one stays; dropCorner_ goes back to 0, which means no target.
void CEdfView::EndDrag(bool drop) {
    dragging_ = false;
    // After a lost capture there is nothing to release, and wxWidgets does not allow releasing a
    // mouse that is not captured.
    if (HasCapture()) ReleaseMouse();
    SetCursor(wxCursor(wxCURSOR_OPEN_HAND));
    if (drop && dropCorner_ != 0) corner_ = dropCorner_;
    dropCorner_ = 0;
    Refresh(false);
}

// A press inside the inset starts a drag, motion marks a target corner, and release takes it. A
// key or a lost capture cancels. Events that are not used for this are skipped, so the base view
// still gets them.
void CEdfView::BindInset() {
    // The right and bottom edges are outside: an inset from 0 to 100 contains x = 99 but not 100.
    const auto inside = [](const ViewRect& r, const wxPoint& p) {
        return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
    };
    // Bound after the base view's handlers, so these see the mouse first.
    Bind(wxEVT_LEFT_DOWN, [this, inside](wxMouseEvent& e) {
        if (!Stacking() || !inside(GetInsetRect(corner_), e.GetPosition())) {
            e.Skip();
            return;
        }
        CaptureMouse();
        SetCursor(wxCursor(wxCURSOR_CLOSED_HAND));
        dropCorner_ = corner_;
        dragging_ = true;
        Refresh(false);
    });
    Bind(wxEVT_MOTION, [this, inside](wxMouseEvent& e) {
        if (dragging_) {
            // Away from all four places the target falls back to the present corner, so letting go
            // there moves nothing. Where places overlap, the lowest corner number wins.
            int drop = corner_;
            for (int corner = kInsetBottomLeft; corner <= kInsetTopRight; ++corner)
                if (inside(GetInsetRect(corner), e.GetPosition())) {
                    drop = corner;
                    break;
                }
            // Repaints only when the target changes, not at each mouse move.
            if (drop != dropCorner_) {
                dropCorner_ = drop;
                Refresh(false);
            }
            return;
        }
        if (Stacking() && inside(GetInsetRect(corner_), e.GetPosition())) {
            SetCursor(wxCursor(wxCURSOR_OPEN_HAND));
            return;
        }
        e.Skip();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        if (dragging_)
            EndDrag(true);
        else
            e.Skip();
    });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        if (dragging_)
            EndDrag(false);
        else
            e.Skip();
    });
    // wxWidgets requires a window that captures the mouse to handle this event. The inset then
    // keeps its corner.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent& e) {
        if (dragging_)
            EndDrag(false);
        else
            e.Skip();
    });
    Bind(EVT_FRAME_MESSAGE, &CEdfView::OnMessage, this);
    // Flips running_, which OnFrame reads for the next frame. The engine and the hook stay in
    // place, so stacking can go on later.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { running_.store(!running_.load()); }, kCmdFreeze);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            // After stacking has ended the command is disabled and shown checked.
            e.Enable(Stacking());
            e.Check(!Stacking() || Frozen());
        },
        kCmdFreeze);
}
