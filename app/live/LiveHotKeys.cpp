// LiveHotKeys.cpp - Activate Video Window and the Ctrl+Shift+Alt keys that act on the live frame.
#include <wx/accel.h>

#include "app/MainFrame.h"
#include "app/live/LiveFrames.h"
#include "commands/CommandNames.h"
#include "controls/UpdateUiTable.h"
#include "view/CommandIds.h"

namespace {

// Sends a command to the live frame, which offers it to its capture commands first.
void SendToLiveFrame(CVideoFrame* live, int command) {
    wxCommandEvent event(wxEVT_MENU, WxCommandId(command));
    event.SetEventObject(live);
    live->ProcessWindowEvent(event);
}

}  // namespace

void LiveFrames::BindHotKeys() {
    auto* frame = dynamic_cast<CMainFrame*>(&main_);
    if (!frame) return;
    main_.Bind(
        wxEVT_MENU,
        [](wxCommandEvent&) {
            if (CVideoFrame* live = ActiveVideoFrame()) ActivateChildFrame(live);
        },
        WxCommandId(kCmdActivateVideoWindow));
    BindUpdateUi(
        main_, [](wxUpdateUIEvent& e) { e.Enable(ActiveVideoFrame() != nullptr); },
        WxCommandId(kCmdActivateVideoWindow));
    // The three keys act on the live frame whichever window is active; the program takes them while it
    // has the keyboard (the desktop offers no grab of keys for one window here).
    const int capture = wxWindow::NewControlId();
    const int quickSave = wxWindow::NewControlId();
    main_.Bind(
        wxEVT_MENU,
        [](wxCommandEvent&) {
            if (CVideoFrame* live = ActiveVideoFrame()) SendToLiveFrame(live, kCmdCaptureImage);
        },
        capture);
    main_.Bind(
        wxEVT_MENU,
        [](wxCommandEvent&) {
            if (CVideoFrame* live = ActiveVideoFrame()) SendToLiveFrame(live, kCmdQuickSave);
        },
        quickSave);
    constexpr int kHotKeyModifiers = wxACCEL_CTRL | wxACCEL_SHIFT | wxACCEL_ALT;
    frame->AddAccelerators({{wxACCEL_NORMAL, WXK_F6, WxCommandId(kCmdActivateVideoWindow)},
                            {kHotKeyModifiers, WXK_F6, WxCommandId(kCmdActivateVideoWindow)},
                            {kHotKeyModifiers, WXK_F8, capture},
                            {kHotKeyModifiers, WXK_F4, quickSave}});
}
