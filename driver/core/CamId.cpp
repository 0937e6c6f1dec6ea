// CamId.cpp - strips and parses the camera ids callers pass to the open functions.
#include "driver/core/CamId.h"

#include <string_view>

// Cuts open ids at a leading marker and at the first semicolon by plain text tests, treating null
// as empty and leaving open whether a device matches.
std::u16string StripCamId(const char16_t* camId) {
    if (camId == nullptr) return {};
    std::u16string_view id(camId);
    if (!id.empty() && std::u16string_view(u"!@$%").find(id.front()) != std::u16string_view::npos)
        id.remove_prefix(1);
    return std::u16string(id.substr(0, id.find(u';')));
}

void ParseOpenArgs(const char16_t* camId, std::u16string& id, std::u16string& args) {
    id = camId ? camId : u"";
    args.clear();
    if (!id.empty() && id.front() == u'$') {
        args = u"wb=rgb;ae=false";
        id.erase(0, 1);
    } else if (!id.empty() && id.front() == u'@') {
        args = u"wb=rgb";
        id.erase(0, 1);
    }
    const size_t semicolon = id.find(u';');
    if (semicolon == std::u16string::npos) return;
    // The semicolon is kept as the joint: "@cam;ae=false" gives id "cam" and arguments
    // "wb=rgb;ae=false".
    args += id.substr(semicolon);
    id.resize(semicolon);
}

bool IsNetworkCamId(const char16_t* camId) {
    if (camId == nullptr) return false;
    const std::u16string_view id(camId);
    // No marker is skipped first, so an id starting "@ip:" is not a network id here.
    return id.starts_with(u"~") || id.starts_with(u"ip:") || id.starts_with(u"mac:");
}
