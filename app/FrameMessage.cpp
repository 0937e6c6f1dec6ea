// FrameMessage.cpp - numbered messages between windows, sent or queued as wx events.
#include "app/FrameMessage.h"

#include <wx/window.h>

// Carries a message number and two integers in one event type, either handled before the call
// returns or queued for the event loop.
wxDEFINE_EVENT(EVT_FRAME_MESSAGE, FrameMessageEvent);

FrameMessageEvent::FrameMessageEvent(int message, intptr_t wParam, intptr_t lParam)
    : wxEvent(wxID_ANY, EVT_FRAME_MESSAGE), message_(message), wParam_(wParam), lParam_(lParam) {}

bool SendFrameMessage(wxWindow* target, int message, intptr_t wParam, intptr_t lParam) {
    if (!target) return false;
    FrameMessageEvent event(message, wParam, lParam);
    event.SetEventObject(target);
    return target->GetEventHandler()->ProcessEvent(event);
}

void PostFrameMessage(wxWindow* target, int message, intptr_t wParam, intptr_t lParam) {
    if (!target) return;
    // Allocated on the heap because wxQueueEvent takes ownership and deletes the event after
    // handling; it must not be used afterwards.
    auto* event = new FrameMessageEvent(message, wParam, lParam);
    event->SetEventObject(target);
    wxQueueEvent(target->GetEventHandler(), event);
}
