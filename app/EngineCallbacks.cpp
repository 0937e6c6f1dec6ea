// EngineCallbacks.cpp - the capture engine's demosaic and ROI-preset callbacks.
#include "app/EngineCallbacks.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "app/MainFrame.h"
#include "camera/CameraPane.h"
#include "camera/RoiPresets.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/Framehub.h"
#include "platform/pixwork/PixworkDemosaic.h"

namespace {

// The demosaic option's values the callback tells apart, and the image library's methods they pick.
constexpr int32_t kOptionGradients = 1, kOptionEdgeAware = 4;
enum DemosaicMethod { kBilinear = 0, kGradients = 1, kEdgeAware = 2 };
constexpr uint8_t kGradientBits = 8;

// Held while a callback reads the followed camera and while the interface thread replaces it, so that a
// camera is never read after it went.
std::mutex followedLock;
ICam* followed = nullptr;

int MethodFor(uint8_t bitDepth) {
    std::lock_guard lock(followedLock);
    int32_t option = 0;
    if (!followed || followed->get_Option(ZENVOYCAM_OPTION_DEMOSAIC, &option) < 0) return kBilinear;
    if (option == kOptionEdgeAware) return kEdgeAware;
    return option == kOptionGradients && bitDepth == kGradientBits ? kGradients : kBilinear;
}

}  // namespace

void FollowDemosaicCamera(ICam* camera) {
    std::lock_guard lock(followedLock);
    followed = camera;
}

int DemosaicForEngine(int fourcc, uint32_t width, uint32_t height, void* raw, void* out, uint8_t bitDepth) {
    return pixwork_demosaic(raw, out, width, height, bitDepth, fourcc, 0, MethodFor(bitDepth));
}

void* RoiPresetsForEngine(void* camera) {
    CCameraPane* pane = g_mainFrame ? g_mainFrame->cameraPane() : nullptr;
    SettingsStore* store = pane ? pane->Settings() : nullptr;
    if (!store || !camera) return nullptr;
    const std::vector<CaptureRoiPreset> entries = ReadAllRoiPresets(*store, static_cast<ICam*>(camera));
    const bool any = std::any_of(entries.begin(), entries.end(), [](const CaptureRoiPreset& r) {
        return r.left != 0 || r.top != 0 || r.right != 0 || r.bottom != 0;
    });
    if (!any) return nullptr;
    void* block = framehub_malloc(entries.size() * sizeof(CaptureRoiPreset));
    if (block) std::memcpy(block, entries.data(), entries.size() * sizeof(CaptureRoiPreset));
    return block;
}
