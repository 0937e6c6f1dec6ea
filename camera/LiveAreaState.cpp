// LiveAreaState - the camera pane's rules for the measuring areas the live view shows.
#include "camera/LiveAreaState.h"

#include "camera/CameraState.h"
#include "capture/CameraKind.h"
#include "capture/CaptureFamilyFlags.h"

namespace {

// A function-local static is built on first use, so the link can be set or posted to at any time
// during start-up.
std::function<void(bool, int)>& LiveAreaStateHandler() {
    static std::function<void(bool, int)> handler;
    return handler;
}

constexpr int kLiveAreaAutoExposure = 0;
constexpr int kLiveAreaWhiteBalance = 1;

}  // namespace

void SetLiveAreaStateLink(std::function<void(bool show, int area)> link) {
    LiveAreaStateHandler() = std::move(link);
}

void PostLiveAreaState(bool show, int area) {
    // With no link installed the state is dropped, not kept for a later one.
    if (LiveAreaStateHandler()) LiveAreaStateHandler()(show, area);
}

void SyncAutoExposureState(const CameraState& state, bool autoExposure) {
    const int type = state.caps[CapDeviceType];
    const bool exposureType = IsDriverDevice(type);
    // Types that are not driver devices still post, with show false, so an area left from another
    // camera is hidden.
    PostLiveAreaState(exposureType && autoExposure, kLiveAreaAutoExposure);
}

void SyncFramehubAutoExposureState(bool autoExposure) {
    PostLiveAreaState(autoExposure, kLiveAreaAutoExposure);
}

void SyncWhiteBalanceState(const CameraState& state, int mode) {
    const bool engine = state.kind == CameraEngine && (state.family & kFamilyEngineDevices);
    const bool network = state.kind == CameraNetwork && (state.netInfo.flags & 0x800);
    // Every mode other than 2 posts false, which hides the area again.
    if (engine || network) PostLiveAreaState(mode == 2, kLiveAreaWhiteBalance);
}
