// FramehubBroadcast.h - broadcasting a handle's live video, and the engine's broadcast address dialog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/framehub/Framehub.h"

class wxWindow;

// The engine's broadcast dialog over `parent`: asks for the address (text control "address") of a
// broadcast to open, the last one used filled in (udp://127.0.0.1:5000 at first). An address that is
// not "udp://host:port", "rtp://host:port" or "http://host:port" is refused with a message and the
// dialog stays open. On OK the address goes
// into `buffer` (`chars` wide characters, ended) and the answer is nonzero.
int framehub_open_broadcat(wxWindow* parent, char16_t* buffer, size_t chars);
// Asks for the address with the same dialog and broadcasts the handle's live video to it as H.264 in
// MPEG-TS. An HRESULT: 1 (S_FALSE) when the user cancelled; a failure while the handle is no previewing
// driver camera or engine device, while it records or broadcasts, or when the stream cannot be opened
// (over HTTP: when another program holds the port).
int32_t framehub_start_broadcast(FramehubHandle handle, wxWindow* parent);
// The same to `address` without asking; 0x80070057 for an address the dialog would refuse.
int32_t FramehubBroadcastTo(FramehubHandle handle, const std::string& address);
// Ends the broadcast; 1 (S_FALSE) when none ran. The view hears of every end, a failed send included,
// by the record-state message with wParam 0.
int32_t framehub_stop_broadcast(FramehubHandle handle);
bool framehub_fbroadcasting(FramehubHandle handle);
// Ends and forgets the broadcast of a handle that is being released.
void FramehubForgetBroadcast(FramehubHandle handle);
