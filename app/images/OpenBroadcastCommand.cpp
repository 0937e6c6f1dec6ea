// OpenBroadcastCommand.cpp - the main frame's Open Broadcast, and Start/Stop Broadcast without a live frame.
#include <wx/menu.h>

#include "app/live/LiveFrames.h"
#include "capture/CameraKind.h"
#include "commands/CommandNames.h"
#include "controls/UpdateUiTable.h"
#include "platform/framehub/FramehubBroadcast.h"
#include "platform/lingo/Lingo.h"
#include "view/CommandIds.h"

namespace {

// The broadcast dialog's buffer, in wide characters.
constexpr size_t kBroadcastAddressChars = 4096;

}  // namespace

void LiveFrames::BindOpenBroadcast() {
    main_.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            if (ActiveVideoFrame()) return;
            std::u16string address(kBroadcastAddressChars, u'\0');
            if (!framehub_open_broadcat(&main_, address.data(), address.size())) return;
            address.resize(std::char_traits<char16_t>::length(address.c_str()));
            LiveSourceDescriptor source;
            source.id = address;
            source.name = address;
            source.kind = CameraBroadcast;
            if (CVideoFrame* frame = CreateVideoFrame(LiveCamera))
                PostLiveRecord(frame, kMsgOpenBroadcast, std::move(source));
        },
        WxCommandId(kCmdOpenBroadcast));
    BindUpdateUi(
        main_, [](wxUpdateUIEvent& event) { event.Enable(ActiveVideoFrame() == nullptr); },
        WxCommandId(kCmdOpenBroadcast));
    // A live frame takes Start/Stop Broadcast itself; without one it is off.
    BindUpdateUi(
        main_,
        [](wxUpdateUIEvent& event) {
            if (dynamic_cast<wxMenu*>(event.GetEventObject()))
                event.SetText(wxString::FromUTF8(lingo_string_utf8("ids_startbroadcast")));
            event.Enable(false);
        },
        WxCommandId(kCmdStartStopBroadcast));
}
