// LiveTemperature.cpp - the sensor temperature of a live driver camera: logged for the camera pane and
// shown in the status bar's temperature pane.
#include <ctime>

#include "app/AppState.h"
#include "app/MainFrame.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/live/VideoFrame.h"
#include "camera/CameraPane.h"
#include "capture/CameraKind.h"
#include "driver/include/ModelFlags.h"
#include "driver/include/zenvoycam.h"
#include "platform/lingo/Lingo.h"

namespace {

constexpr int kTemperatureReadMs = 2000;

// The untyped pointer may be cast to ICam only for a driver source; null tells callers there is no
// camera to ask.
ICam* LiveTemperatureCamera(const LiveSourceDescriptor& source, void* camera) {
    return source.kind == CameraDriver ? static_cast<ICam*>(camera) : nullptr;
}

}  // namespace

// The model's flag alone is enough; a camera without it is probed by a trial read, whose value is
// discarded.
bool CVideoFrame::ReportsTemperature() const {
    ICam* camera = LiveTemperatureCamera(source_, camera_);
    if (!capture_ || !camera) return false;
    const auto* model = reinterpret_cast<const ZenvoycamModelV2*>(source_.model);
    int16_t tenths = 0;
    return (model && (model->flag & ModelFlag::kTemperature)) || camera->get_Temperature(&tenths) >= 0;
}

void CVideoFrame::StartTemperatureReadout() {
    ICam* camera = LiveTemperatureCamera(source_, camera_);
    if (!camera) return;
    const auto* model = reinterpret_cast<const ZenvoycamModelV2*>(source_.model);
    int16_t tenths = 0;
    // Stricter than ReportsTemperature: the model must carry both flags to skip the trial read.
    // Otherwise the timer starts only if that read succeeds.
    const bool sensor =
        model && (model->flag & ModelFlag::kOtherKindsA) && (model->flag & ModelFlag::kTemperature);
    if (sensor || camera->get_Temperature(&tenths) >= 0) temperatureTimer_.Start(kTemperatureReadMs);
}

// A failed read returns before anything is logged or shown, so the pane keeps its last text.
void CVideoFrame::UpdateTemperaturePane() {
    ICam* camera = LiveTemperatureCamera(source_, camera_);
    int16_t tenths = 0;
    if (!capture_ || !camera || camera->get_Temperature(&tenths) < 0) return;
    CCameraPane* pane = g_mainFrame ? g_mainFrame->cameraPane() : nullptr;
    // The pane may be showing another capture, so the reading is logged only when the handles
    // match. The log keeps the raw tenths, whatever unit is displayed.
    if (pane && pane->State().captureHandle == capture_)
        pane->MutableState().temperatureLog.push_back({int64_t(std::time(nullptr)), tenths});
    // The bar is looked up after logging, so a missing status bar does not cost a log entry.
    MainStatusBar* bar = g_mainFrame ? g_mainFrame->statusBar() : nullptr;
    if (!bar) return;
    const bool celsius = state_.general.centigrade;
    // The camera reports tenths of a degree Celsius: 253 shows as 25.3, or as 25.3 * 1.8 + 32 =
    // 77.54, printed 77.5, in Fahrenheit.
    const double degrees = celsius ? tenths / 10.0 : tenths / 10.0 * 1.8 + 32;
    bar->SetPaneText(kTemperaturePane, wxString::Format("%.1f%s", degrees,
                                                        wxString::FromUTF8(lingo_string_utf8(
                                                            celsius ? "ids_ucelsius" : "ids_ufahrenheit"))));
}
