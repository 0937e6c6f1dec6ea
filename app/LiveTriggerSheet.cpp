// LiveTriggerSheet.cpp - the trigger options sheet of the active live frame's camera.
#include "app/MainFrame.h"
#include "app/VideoFrame.h"
#include "camera/CameraPane.h"
#include "camera/TriggerGroup.h"
#include "camera/TriggerSheet.h"
#include "driver/api/zenvoycam.h"

namespace {

// ShowTriggerSheet casts the source's camera to ICam* and its model to ZenvoycamModelV2, so it
// opens the sheet for this source kind and turns the others away.
constexpr int kTriggerSheetDriverCamera = 1;

}  // namespace

// Returns false without a suitable live camera; once the modal sheet has closed the result is
// true, whatever was chosen in it.
bool ShowTriggerSheet() {
    CVideoFrame* frame = ActiveVideoFrame();
    if (!frame || frame->Source().kind != kTriggerSheetDriverCamera || !frame->Camera()) return false;
    CCameraPane* pane = g_mainFrame ? g_mainFrame->cameraPane() : nullptr;
    const auto* model = reinterpret_cast<const ZenvoycamModelV2*>(frame->Source().model);
    const std::u16string modelName = model && model->name ? model->name : u"";
    CTriggerSheet sheet(frame, static_cast<ICam*>(frame->Camera()), modelName,
                        pane ? pane->Settings() : nullptr, [](size_t steps) {
                            // Looked up again on each call instead of capturing `pane`, because
                            // the callback must cope with a missing main frame, pane or trigger
                            // group.
                            CCameraPane* live = g_mainFrame ? g_mainFrame->cameraPane() : nullptr;
                            if (live && live->TriggerGroup()) live->TriggerGroup()->SetSequenceLength(steps);
                        });
    sheet.ShowModal();
    return true;
}
