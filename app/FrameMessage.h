// FrameMessage.h - numbered messages between the program's windows as a wx event, and their numbers.
#pragma once

#include <wx/event.h>

#include <cstdint>

#include "controls/WindowMessages.h"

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

// The status-bar pane that shows the SER frame position.
constexpr int kSerFramePane = 159;
