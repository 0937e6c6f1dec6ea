// LiveCountdown.cpp - the countdown of long exposures, triggered exposures and delays in the status bar.
#include <algorithm>
#include <chrono>
#include <utility>

#include "app/MainFrame.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/live/VideoFrame.h"
#include "camera/ExposureCountdownLink.h"
#include "camera/trigger/TriggerGroup.h"
#include "camera/trigger/TriggerLink.h"
#include "capture/CameraKind.h"
#include "capture/ExposureCountdown.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"

namespace {

// Shows the running exposure or delay as text over a progress bar in one status pane, and the
// trigger count with the engine's frame texts in another. Calls from the camera side arrive
// through the links set in ConnectCountdownToLiveFrames, which pass them to the active live frame.
// StartExposureCountdown stores total, frames and start time in that frame and runs a refresh
// timer, and FormatExposureCountdown derives the text from those values. The trigger count lives
// in one static record, written by ShowTriggerCountStatus and read again by
// UpdateLivePropertyStatus.
constexpr int kTriggerStatusPane = 173;
// Totals are in tenths of a second, so this is 3 s. The test is made on total times frames: 5
// tenths over 10 frames gives 50 and is shown, 5 tenths over one frame is not.
constexpr uint32_t kCountdownLeastTenths = 30;  // shorter countdowns are not shown
constexpr int kCountdownRefreshMs = 100;
constexpr uint32_t kCountdownLong = 1, kCountdownTriggered = 2, kCountdownDelay = 3;

// A steady clock, so setting the system time does not make a running countdown jump. Only
// differences between two readings mean anything.
int64_t CountdownNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The countdown's text over a bar at `percent`; a negative percent removes the bar.
void SetCountdownPane(const wxString& text, int percent) {
    if (!g_mainFrame || !g_mainFrame->statusBar()) return;
    g_mainFrame->statusBar()->SetPaneText(kCountdownPane, text);
    g_mainFrame->statusBar()->SetPaneProgress(kCountdownPane, percent);
}

// The last count a trigger sequence reported: the frames counted, those expected, and who triggers.
struct TriggerCountShown {
    bool shown = false;
    uint32_t counted = 0, expected = 0;
    int kind = 0;
};
// Created at the first call and kept until the program ends, so the count outlives a live frame.
// Callers get a reference and change the shared record itself.
TriggerCountShown& LastTriggerCount() {
    static TriggerCountShown last;
    return last;
}

// The engine's texts as "frame rate: ...; frame: ...", empty unless it gave both.
wxString EnginePropertyText(FramehubHandle handle) {
    std::string frames, rate;
    if (!framehub_get_property(handle, &frames, &rate) || frames.empty() || rate.empty()) return {};
    return wxString::Format("%s: %s; %s: %s", wxString::FromUTF8(lingo_string_utf8("ids_framerate")),
                            wxString::FromUTF8(rate), wxString::FromUTF8(lingo_string_utf8("ids_frame")),
                            wxString::FromUTF8(frames));
}

// The counted frames over those expected, after who triggers: the camera's own sequencer, or the
// program while it may trigger; the engine's texts follow while the burst runs.
wxString TriggerCountText(const TriggerCountShown& count, const wxString& property) {
    const TriggerSession& session = AppTriggerSession();
    // Kind 1 gets its prefix only while the program itself may trigger; kind 2 gets its own in any
    // mode. Kind 2 with 3 of 10 frames reads as the ids_hw text followed by ": 3/10".
    const bool software = session.mode == kTriggerSoftware || session.mix;
    wxString prefix;
    if (count.kind == 2)
        prefix = wxString::FromUTF8(lingo_string_utf8("ids_hw")) + ": ";
    else if (count.kind == 1 && software)
        prefix = wxString::FromUTF8(lingo_string_utf8("ids_sw")) + ": ";
    wxString text = wxString::Format("%s%u/%u", prefix, count.counted, count.expected);
    if (!property.empty() && session.state == kTriggerBurst) text += "; " + property;
    return text;
}

void ShowTriggerCountStatus(uint32_t counted, uint32_t expected, int kind) {
    // Stored before the window check, so a count that arrives without a status bar is still there
    // for the next UpdateLivePropertyStatus. The engine's texts are left out here and come back
    // with that update.
    LastTriggerCount() = {true, counted, expected, kind};
    if (!g_mainFrame || !g_mainFrame->statusBar()) return;
    g_mainFrame->statusBar()->SetPaneText(kTriggerStatusPane, TriggerCountText(LastTriggerCount(), {}));
}

}  // namespace

void UpdateLivePropertyStatus(FramehubHandle handle) {
    if (!g_mainFrame || !g_mainFrame->statusBar() || !handle) return;
    const TriggerSession& session = AppTriggerSession();
    // A burst's count stays after the burst while trigger mode lasts; video mode shows the engine's texts.
    if (session.mode == kTriggerVideo) LastTriggerCount().shown = false;
    const wxString property = EnginePropertyText(handle);
    g_mainFrame->statusBar()->SetPaneText(
        kTriggerStatusPane,
        LastTriggerCount().shown ? TriggerCountText(LastTriggerCount(), property) : property);
}

// Takes the total in tenths of a second. Mode 0, or a source that is no driver camera, clears the
// countdown instead of starting one.
void CVideoFrame::StartExposureCountdown(uint32_t total, uint32_t mode) {
    countdownMode_ = mode;
    auto* camera = static_cast<ICam*>(camera_);
    if (source_.kind == CameraDriver && camera && mode != 0) {
        // Only a long exposure is multiplied by the camera's field count; the other modes count
        // one frame. A zero or negative answer also becomes one, so the product below keeps the
        // total.
        const int32_t field = mode == kCountdownLong ? camera->get_Field() : 1;
        countdownFrames_ = field > 0 ? uint32_t(field) : 1;
        countdownTotal_ = total;
        countdownStart_ = CountdownNowMs();
    } else {
        countdownFrames_ = countdownTotal_ = 0;
        countdownStart_ = 0;
    }
    // Widened to 64 bits so that a large total times the frame count cannot wrap and fall under
    // the limit. The cleared state gives 0 and so takes the branch that stops the timer and
    // removes the bar.
    if (uint64_t{countdownTotal_} * countdownFrames_ >= kCountdownLeastTenths) {
        FormatExposureCountdown();
        // A timer already running is left alone: the new start time is enough to set the display
        // back.
        if (!countdownTimer_.IsRunning()) countdownTimer_.Start(kCountdownRefreshMs);
    } else {
        countdownTimer_.Stop();
        SetCountdownPane(wxString(), -1);
    }
}

void CVideoFrame::ResumeExposureCountdown() {
    // Starts again from zero with the stored total; the other modes and an empty total are left as
    // they are.
    if (countdownMode_ == kCountdownTriggered && countdownTotal_ != 0)
        StartExposureCountdown(countdownTotal_, kCountdownTriggered);
}

void CVideoFrame::OnCountdownFrame() {
    // Each arriving frame restarts the count of a long exposure. Triggered exposures and delays
    // run through from their single start.
    if (countdownMode_ != kCountdownLong) return;
    countdownStart_ = CountdownNowMs();
    FormatExposureCountdown();
}

void CVideoFrame::FormatExposureCountdown() {
    if (uint64_t{countdownTotal_} * countdownFrames_ < kCountdownLeastTenths) return;
    const int64_t tenths = (CountdownNowMs() - countdownStart_) / 100;
    // Clamped before narrowing, so a negative difference cannot turn into a huge count and a late
    // frame holds the bar at its end. With a total of 50, 1250 ms gives 12 and 6000 ms gives 50.
    const uint32_t elapsed = uint32_t(std::clamp<int64_t>(tenths, 0, countdownTotal_));
    const ExposureCountdownText text =
        FormatExposureCountdownTime(elapsed, countdownTotal_, countdownFrames_, lingo_string_utf8("ids_mul"));
    const char* label = countdownMode_ == kCountdownDelay ? "ids_delay" : "ids_exposure";
    SetCountdownPane(wxString::Format("%s: %u%%; %s", wxString::FromUTF8(lingo_string_utf8(label)),
                                      text.percent, wxString::FromUTF8(text.time)),
                     int(text.percent));
}

void ConnectCountdownToLiveFrames() {
    // Microseconds become tenths by whole division: 3250000 gives 32. The frame is looked up at
    // each call, so the link does not depend on one frame staying open.
    SetExposureCountdownLink([](uint32_t realMicroseconds) {
        if (CVideoFrame* frame = ActiveVideoFrame(); frame && frame->CaptureHandle())
            frame->StartExposureCountdown(realMicroseconds / 100000, kCountdownLong);
    });
    TriggerLiveLink link;
    link.countdown = [](uint32_t total, uint32_t mode) {
        if (CVideoFrame* frame = ActiveVideoFrame(); frame && frame->CaptureHandle())
            frame->StartExposureCountdown(total, mode);
    };
    link.resumeCountdown = [] {
        if (CVideoFrame* frame = ActiveVideoFrame(); frame && frame->CaptureHandle())
            frame->ResumeExposureCountdown();
    };
    // Needs no live frame, unlike the two countdown entries: it writes to the main frame's status
    // bar.
    link.status = &ShowTriggerCountStatus;
    link.showSheet = &ShowTriggerSheet;
    SetTriggerLiveLink(std::move(link));
}
