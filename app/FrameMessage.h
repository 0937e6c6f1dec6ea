// FrameMessage.h - numbered messages between the program's windows as a wx event, and their numbers.
#pragma once

#include <wx/event.h>

#include <cstdint>

// A numbered message between the program's windows with two integer arguments, delivered
// synchronously to the target's handlers (the program's replacement for sent window messages).
class FrameMessageEvent : public wxEvent {
  public:
    FrameMessageEvent(int message, intptr_t wParam, intptr_t lParam);

    int Message() const { return message_; }
    intptr_t WParam() const { return wParam_; }
    intptr_t LParam() const { return lParam_; }
    wxEvent* Clone() const override { return new FrameMessageEvent(*this); }

  private:
    int message_;
    intptr_t wParam_;
    intptr_t lParam_;
};

wxDECLARE_EVENT(EVT_FRAME_MESSAGE, FrameMessageEvent);

// Sends the message to `target`; true when a handler took it.
bool SendFrameMessage(wxWindow* target, int message, intptr_t wParam, intptr_t lParam);
// Queues the message for `target`; it is handled when the event loop next runs.
void PostFrameMessage(wxWindow* target, int message, intptr_t wParam, intptr_t lParam);

// Status-bar layout messages a child frame sends to the main frame when it is activated.
constexpr int kMsgLiveStatusLayout = 1132;
constexpr int kMsgImageStatusLayout = 1134;
// The zoom ratio (numerator, denominator) for the main toolbar's zoom box.
constexpr int kMsgToolbarZoom = 1226;
// The SER frame shown (wParam index from 0) of lParam frames, for the status bar.
constexpr int kMsgSerFramePosition = 1930;
// The status-bar pane that shows it.
constexpr int kSerFramePane = 159;
// Repaint the rulers and the view of a child frame.
constexpr int kMsgInvalidateRulersAndView = 1136;
// Open a path in a frame (wParam a malloc'ed UTF-8 copy that the receiver frees).
constexpr int kMsgOpenPath = 1125;
// Close a child frame without asking.
constexpr int kMsgCloseWithoutAsking = 1147;
// Show a docking pane (wParam its identifier), or with kShowBars the menu bar and toolbar.
constexpr int kMsgShowPane = 1927;
constexpr intptr_t kShowBars = 0xFFFFFFFF;
// The device table changed; a non-zero lParam has the camera pane list it again.
constexpr int kMsgDeviceListChanged = 1426;
