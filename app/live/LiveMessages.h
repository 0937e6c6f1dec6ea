// LiveMessages.h - live opening requests and reports passed between the main frame and a live frame.
#pragma once

// The live opening requests and reports between the main frame and a live frame. They carry their
// records inside the event, so ownership passes with the event and nothing leaks when a target is gone.

#include <wx/event.h>

#include <cstdint>
#include <string>

#include "controls/WindowMessages.h"

// What a live frame is asked to open.
struct LiveSourceDescriptor {
    std::u16string id;    // device id from the engine's list, or the path, URL or broadcast address
    std::u16string name;  // display name (a copy of the path for files and streams)
    int kind = 0;         // a CameraKind
    int family = 0;       // kind 3: 1 fbs, 2 his, 3 sam
    intptr_t model = 0;   // the driver's model record of a driver camera
};

class LiveRecordEvent : public wxEvent {
  public:
    LiveRecordEvent(int message, LiveSourceDescriptor source);

    int Message() const { return message_; }
    const LiveSourceDescriptor& Source() const { return source_; }
    // 1429: the HRESULT of the start call.
    int32_t result = 0;
    wxEvent* Clone() const override { return new LiveRecordEvent(*this); }

  private:
    int message_;
    LiveSourceDescriptor source_;
};

wxDECLARE_EVENT(EVT_LIVE_RECORD, LiveRecordEvent);

// Queues the record for the window.
void PostLiveRecord(wxWindow* target, int message, LiveSourceDescriptor source, int32_t result = 0);
