// EdfFrame.cpp - the live focus-stacking child frame, and the one live stack of the program.
#include "app/edf/EdfFrame.h"

#include <wx/weakref.h>

#include "app/MainFrame.h"
#include "app/edf/LiveEdf.h"
#include "app/live/VideoFrame.h"
#include "controls/WindowMessages.h"

namespace {

constexpr int kEdfRulerDips = 20;

CEdfView*& RunningView() {
    static CEdfView* running = nullptr;
    return running;
}

}  // namespace

CEdfFrame::CEdfFrame(CVideoFrame& source, Profile& profile, int rulerThickness)
    : CScopeFrame(FocusStackResult, rulerThickness, rulerThickness), source_(source), profile_(profile) {}

CEdfFrame::~CEdfFrame() {
    if (View()) EdfView()->StopEdf();
}

CScopeView* CEdfFrame::MakeView() {
    return new CEdfView(this, &source_, profile_);
}

bool CEdfFrame::Create(wxMDIParentFrame* parent) {
    if (!CScopeFrame::Create(parent, wxString())) return false;
    // While it stacks the status bar shows the live focus-stacking layout, afterwards the image layout.
    SetStatusLayoutRule(
        [this] { return EdfView()->Stacking() ? kMsgEdfStatusLayout : kMsgImageStatusLayout; });
    // Bound after the base frame's handler, so it runs first: no frame is fused while the user decides.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        EdfView()->SetFeeding(false);
        wxWeakRef<CEdfFrame> self(this);
        CallAfter([self] {
            if (self && !self->IsBeingDeleted()) self->EdfView()->SetFeeding(true);
        });
        e.Skip();
    });
    return EdfView()->StartStacking();
}

CEdfView* RunningLiveEdf() {
    return RunningView();
}

void LiveEdfStopped(CEdfView* view) {
    if (RunningView() == view) RunningView() = nullptr;
}

void StopLiveEdf() {
    if (CEdfView* view = RunningView()) view->StopEdf(true);
}

bool OpenLiveEdf(wxMDIParentFrame& main, CVideoFrame& live, Profile& profile) {
    if (RunningView()) return false;
    // The live frame's capture goes after the stack that hooks into its frames.
    SetLiveCaptureClosing("edf", [](CVideoFrame& closing) {
        if (RunningView() && RunningView()->Source() == &closing) StopLiveEdf();
    });
    const int dpi = main.GetDPI().y > 0 ? main.GetDPI().y : 96;
    wxMDIChildFrame* made = CreateChildFrame(
        main,
        [&]() -> wxMDIChildFrame* {
            auto* frame = new CEdfFrame(live, profile, kEdfRulerDips * dpi / 96);
            if (!frame->Create(&main)) {
                frame->Destroy();
                return nullptr;
            }
            frame->Show();
            return frame;
        },
        kMsgEdfStatusLayout);
    if (!made) return false;
    auto* frame = static_cast<CEdfFrame*>(made);
    RunningView() = frame->EdfView();
    frame->Activate();
    return true;
}
