// CompareFrame.cpp - the comparison's child frame.
#include "app/images/CompareFrame.h"

#include <wx/sizer.h>

#include "app/FrameMessage.h"
#include "app/MainFrame.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/chrome/TabCloseButton.h"
#include "platform/lingo/Lingo.h"

namespace {

// Hosts one comparison view in a child frame and keeps the main frame informed by messages: the
// status layout and zoom on activation, each zoom change, and a notice on closing.
// OpenCompareFrame creates, shows and lays out the frame before it hands over the sources.
constexpr int kCompareStatusLayout = 1166;

}  // namespace

void CCompareFrame::SetTitle(const wxString& title) {
    // An unchanged title ends here, so the tab's close button is set up again only after a real
    // change.
    if (title == GetTitle()) return;
    wxMDIChildFrame::SetTitle(title);
    ShowTabCloseButton(*this);
}

bool CCompareFrame::Create(wxMDIParentFrame* parent) {
    const std::string& title = lingo_string_utf8("ids_compare");
    if (!wxMDIChildFrame::Create(parent, wxID_ANY,
                                 title.empty() ? wxString("Compare") : wxString::FromUTF8(title)))
        return false;
    ShowTabCloseButton(*this);
    view_ = new CCompareView;
    if (!view_->Create(this, kCompareViewId)) return false;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(view_, 1, wxEXPAND);
    SetSizer(sizer);
    view_->SetZoomListener([this](ZoomRatio zoom) {
        if (GetMDIParent()) SendFrameMessage(GetMDIParent(), kMsgToolbarZoom, zoom.num, zoom.den);
    });
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& e) {
        e.Skip();
        SendFrameMessage(GetMDIParent(), kCompareStatusLayout, e.GetActive() ? 1 : 0, 0);
        // A zoom with a zero denominator is not a ratio and is not sent to the toolbar.
        const ZoomRatio zoom = view_->Zoom();
        if (e.GetActive() && zoom.den) SendFrameMessage(GetMDIParent(), kMsgToolbarZoom, zoom.num, zoom.den);
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        // The notice waits until the close event has been handled. It captures the main frame
        // alone, because this frame may be gone by then.
        if (wxWindow* main = GetMDIParent())
            main->CallAfter([main] { SendFrameMessage(main, kMsgChildFrameGone, 0, 0); });
        e.Skip();
    });
    return true;
}

bool CCompareFrame::TryBefore(wxEvent& event) {
    // ProcessEventLocally stays within the view's own handlers; a full ProcessEvent would pass an
    // unhandled command up to this frame and come back here. What the view does not take follows
    // the normal route.
    if (view_ && event.IsCommandEvent() && view_->GetEventHandler()->ProcessEventLocally(event)) return true;
    return wxMDIChildFrame::TryBefore(event);
}

CCompareFrame* OpenCompareFrame(wxMDIParentFrame* main, std::vector<CScopeView*> sources) {
    auto* frame = new CCompareFrame;
    const auto create = [main, frame]() -> wxMDIChildFrame* {
        if (!frame->Create(main)) {
            frame->Destroy();
            return nullptr;
        }
        return frame;
    };
    if (!CreateChildFrame(*main, create, 0)) return nullptr;
    frame->Maximize();
    frame->Show();
    frame->Activate();
    frame->Layout();
    frame->View()->SetSources(std::move(sources));
    return frame;
}
