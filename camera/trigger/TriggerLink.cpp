// TriggerLink.cpp - how the trigger group reaches the active live frame.
#include "camera/trigger/TriggerLink.h"

#include <utility>

namespace {

TriggerLiveLink& TriggerLinkStorage() {
    static TriggerLiveLink link;
    return link;
}

}  // namespace

void SetTriggerLiveLink(TriggerLiveLink link) {
    TriggerLinkStorage() = std::move(link);
}

const TriggerLiveLink& CurrentTriggerLiveLink() {
    return TriggerLinkStorage();
}
