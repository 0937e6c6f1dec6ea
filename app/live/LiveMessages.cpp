// LiveMessages - the in-process events that carry live opening records.
#include "app/live/LiveMessages.h"

#include <wx/window.h>

#include <utility>

// Defines the event type that PostLiveRecord queues, with the record stored inside the event.
wxDEFINE_EVENT(EVT_LIVE_RECORD, LiveRecordEvent);

LiveRecordEvent::LiveRecordEvent(int message, LiveSourceDescriptor source)
    : wxEvent(wxID_ANY, EVT_LIVE_RECORD), message_(message), source_(std::move(source)) {}

void PostLiveRecord(wxWindow* target, int message, LiveSourceDescriptor source, int32_t result) {
    if (!target) return;
    // Must be on the heap: wxQueueEvent takes ownership and deletes the event after handling,
    // later than this call returns.
    auto* event = new LiveRecordEvent(message, std::move(source));
    event->result = result;
    event->SetEventObject(target);
    wxQueueEvent(target->GetEventHandler(), event);
}
