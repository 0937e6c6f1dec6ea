// EdfView.h - the live focus-stacking view: the fused picture, with the live video in a corner inset.
#pragma once

#include <wx/pen.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/FrameMessage.h"
#include "imaging/multi/stacking/LiveTexturePool.h"
#include "platform/framehub/Framehub.h"
#include "view/ScopeView.h"

class CVideoFrame;
class Profile;
struct PixworkEdf;

// The view of the live focus-stacking window. While it stacks, every frame of its live frame goes to the
// processing component's live fusion and the fused picture is the view's image; the live video shows in
// an inset the user drags to another corner. Once stopped it is an ordinary still image.
class CEdfView : public CScopeView {
  public:
    CEdfView(ViewFrameHost* frame, CVideoFrame* source, Profile& profile);

    // Once the window exists: the first picture (the live frame now), the fusion started and the live
    // frames hooked. False when the fusion cannot be made or the picture cannot be had.
    bool StartStacking();
    // Ends stacking: frames unhooked, the fusion stopped after the callbacks in flight, the fused picture
    // kept as the view's image and the inset corner stored; with refreshThumbnail the thumbnail strip shows
    // the still at once. Its frame stops it before it goes.
    void StopEdf(bool refreshThumbnail = false);
    // The inset's width in percent of the client width.
    int InsetPercent() const { return percent_; }

    bool Stacking() const { return engine_ != nullptr; }
    CVideoFrame* Source() const { return source_; }
    int InsetCorner() const { return corner_; }
    bool Frozen() const { return !running_.load(); }
    // Cleared while the frame asks whether it may close.
    void SetFeeding(bool on) { feeding_.store(on); }
    // Drawing with the graphics context: the pictures drawn from the texture pool so far.
    bool DrawsThroughPool() const { return pool_ != nullptr; }
    uint32_t PooledDraws() const { return pooledDraws_; }
    // The fused results shown so far: read into the view's image, or drawn through the pool.
    uint32_t ResultsShown() const { return resultsShown_; }
    // The inset of a corner in the client area now.
    ViewRect GetInsetRect(int corner) const;

    bool CanProcessImage() const override;
    bool HasImage() const override;
    // Drawing with the graphics context, the fused picture comes through the texture pool instead.
    bool ShouldDrawImage() const override;
    int GetResultRect(ViewRect* out) const override;
    bool NeedsOverlayComposite() const override;
    void DrawCustomGdi(wxDC& dc, const ViewRect& visible) override;
    bool IsResultMode() const override { return Stacking(); }

  private:
    static void OnFrame(void* context, uint8_t* pixels, int width, int height, int bitsPerSample);
    static void OnResult(void* context);
    static void OnError(void* context, int32_t code);
    void OnMessage(FrameMessageEvent& event);
    void ReadResult();
    void RefreshInset();
    void RefreshPicture();
    // The pool's newest picture over the image's place (graphics drawing).
    void DrawPooled(wxDC& dc);
    // Graphics drawing: the last result from the wide buffer into the view's 24-bit image.
    void KeepPooledResult();
    void BindInset();
    void EndDrag(bool drop);
    void WaitForCallbacks() const;

    CVideoFrame* source_;
    Profile& profile_;
    FramehubHandle capture_ = nullptr;
    PixworkEdf* engine_ = nullptr;
    // Drawing with the graphics context: results go from the fusion's thread through the pool, by way of a
    // 32-bit bottom-up buffer of the picture's size.
    bool graphics_ = false;
    std::unique_ptr<LiveTexturePool> pool_;
    std::vector<uint8_t> wideResult_;
    int width_ = 0, height_ = 0;
    uint32_t pooledDraws_ = 0;
    uint32_t resultsShown_ = 0;
    std::atomic<int32_t> inFlight_{0};
    std::atomic<bool> feeding_{true};
    std::atomic<bool> running_{true};
    // A repaint of the inset, a result to read or a pooled picture to draw is on its way: until it is
    // handled no other is asked for.
    std::atomic<bool> insetPosted_{false};
    std::atomic<bool> resultPosted_{false};
    std::atomic<bool> picturePosted_{false};
    int corner_ = 1;
    int percent_ = 25;
    bool dragging_ = false;
    int dropCorner_ = 0;
    wxPen outline_;
};
