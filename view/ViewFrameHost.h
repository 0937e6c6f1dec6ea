// ViewFrameHost.h - what the view tells the child frame that holds it: zoom, origin, title, frames.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/framehub/Framehub.h"
#include "platform/picfile/DibLayout.h"
#include "view/geometry/ViewGeometry.h"
#include "view/geometry/ZoomSteps.h"

// What the view tells the child frame that holds it. The frame lives above the view, so the view
// reaches it only through this interface.
class ViewFrameHost {
  public:
    virtual ~ViewFrameHost() = default;
    // The zoom changed: both rulers and the toolbar zoom follow.
    virtual void OnViewZoom(ZoomRatio zoom) = 0;
    // The image origin for the rulers, in the frame's window coordinates.
    virtual void OnImageOrigin(ViewPoint origin) = 0;
    virtual void SetRulerResolution(double pixelsPerMetre) = 0;
    // The main frame's toolbar zoom text.
    virtual void UpdateToolbarZoom(ZoomRatio zoom) = 0;
    virtual void SetFrameTitle(const std::string& title) = 0;
    // The mouse over the view at a screen point, or gone (shown false): the rulers mark it.
    virtual void OnCursorMarker(ViewPoint screen, bool shown) {}
    // Frames of a SER sequence: the slider runs 1..count; `position` counts from 1.
    virtual void ShowFrameSlider(int count) {}
    virtual void SetFrameSliderPosition(int position) {}
    // The frame shown (index from 0) of `count`, for the main frame's status bar.
    virtual void OnSerFramePosition(int index, int count) {}
    // Whether a live view may be dragged out now: a still (Shift) or a frame in the capture format (Ctrl)
    // can be taken from its video.
    virtual bool CanDragLiveOut(bool still) { return false; }
    // A left press on a live view at a client point: true when the frame took it (a focus zone pick).
    virtual bool OnLivePress(ViewPoint client) { return false; }
    // A left press on a live view over a handle of one of the measuring areas the camera uses: true when
    // the frame starts dragging that area (the view then holds the mouse until the release).
    virtual bool BeginLiveAreaDrag(ViewPoint client) { return false; }
    // One step of that drag at a client point; `release` ends it with the release's sending rules.
    virtual void DragLiveArea(ViewPoint client, bool release) {}
    // Ends the drag without the release step (the mouse was taken away).
    virtual void CancelLiveAreaDrag() {}
    // The mouse moves over a live view without a button: true when a measuring area's handle under
    // it set the cursor.
    virtual bool SetLiveAreaHoverCursor(ViewPoint client) { return false; }
    // Calibrate... on a live view: false when the video cannot be calibrated now or the user declined.
    virtual bool ConfirmLiveCalibration() { return false; }
    // The colour of a pixel of the live video (displayed video pixels) in the latest frame.
    virtual bool LivePixelAt(ViewPoint picture, uint8_t* rgb) { return false; }
    // An arrow key (dx, dy one step each) with Ctrl and Shift on a live view: the frame moves the engine's
    // marker or its watermark, or turns the watermark; true when it took the key.
    virtual bool LiveOverlayKey(int dx, int dy, bool control, bool shift) { return false; }
    // The capture engine's handle of a live frame, whose latest frame the profile samples; null for others.
    virtual FramehubHandle ProfileCaptureHandle() const { return nullptr; }
    // The driver camera of a live frame, whose own histograms the histogram pane follows; null for others.
    virtual void* HistogramCamera() const { return nullptr; }
    // Whether the live picture of the moment can be grabbed, and the grab: a 24-bit image of the
    // whole frame, null when there is none.
    virtual bool CanGrabLivePicture() const { return false; }
    virtual DibBuffer GrabLivePicture() { return nullptr; }
    // The zoom of the frame's live video; none while the frame shows no live video.
    virtual std::optional<ZoomRatio> LiveZoom() const { return std::nullopt; }
    // A zoom the user chose for the live video; `fit` fits the video into the window instead.
    virtual void ApplyLiveZoom(ZoomRatio ratio, bool fit) {}
};
