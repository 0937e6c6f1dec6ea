// LiveTriggerSheet.cpp - the trigger options sheet of the active live frame's camera.
#include <wx/bookctrl.h>

#include "app/FrameMessage.h"
#include "app/MainFrame.h"
#include "app/live/LiveCameraCaps.h"
#include "app/live/LiveCapture.h"
#include "app/live/VideoFrame.h"
#include "app/prefs/OutputPage.h"
#include "camera/CameraPane.h"
#include "camera/trigger/TriggerGroup.h"
#include "camera/trigger/TriggerSheet.h"
#include "controls/WindowMessages.h"
#include "driver/include/zenvoycam.h"
#include "files/SettingsStore.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/lingo/Lingo.h"

namespace {

// Opens the modal trigger options sheet for the active video frame, provided its source is of the
// driver kind and has a camera. The sheet is built first, then gets an Output page if the camera
// pane has settings, then the Advanced page. While it is open, changes come back through callbacks
// that reach the trigger group, the capture or the frame's message queue.
constexpr int kTriggerSheetDriverCamera = 1;
constexpr intptr_t kSheetFlipHorizontal = 1, kSheetFlipVertical = 2;

}  // namespace

bool ShowTriggerSheet() {
    CVideoFrame* frame = ActiveVideoFrame();
    if (!frame || frame->Source().kind != kTriggerSheetDriverCamera || !frame->Camera()) return false;
    CCameraPane* pane = g_mainFrame ? g_mainFrame->cameraPane() : nullptr;
    const auto* model = reinterpret_cast<const ZenvoycamModelV2*>(frame->Source().model);
    const std::u16string modelName = model && model->name ? model->name : u"";
    CTriggerSheet sheet(frame, static_cast<ICam*>(frame->Camera()), modelName,
                        pane ? pane->Settings() : nullptr, [](size_t steps) {
                            // The pane is looked up at each call, not captured, so one that has
                            // gone by then is skipped.
                            CCameraPane* live = g_mainFrame ? g_mainFrame->cameraPane() : nullptr;
                            if (live && live->TriggerGroup()) live->TriggerGroup()->SetSequenceLength(steps);
                        });
    // Settings come only from a pane, and a pane only from g_mainFrame, so g_mainFrame is not null
    // inside this block.
    if (SettingsStore* settings = pane ? pane->Settings() : nullptr) {
        // The Output page: what happens to triggered frames, and how saved ones are named.
        auto* output =
            new COutputPage(sheet.GetBookCtrl(), framehub_get_capture(frame->CaptureHandle()), *settings,
                            g_mainFrame->state().astronomy(), g_mainFrame->state().target);
        // A false return means the page refused its values, and nothing is published then.
        sheet.AddOutputPage(output, wxString::FromUTF8(lingo_string_utf8("ids_ioctrlop")), [output, frame] {
            if (!output->Apply()) return false;
            // Frames triggered from now on follow the page.
            if (frame->Capture()) frame->Capture()->PublishTriggerSave();
            return true;
        });
    }
    sheet.AddAdvancedPage(&TheLiveCameraCaps().uart, [frame] {
        CCameraPane* live = g_mainFrame ? g_mainFrame->cameraPane() : nullptr;
        if (live && live->TriggerGroup()) live->TriggerGroup()->OnTriggerMixChanged();
        // The live areas are read again, as after a flip either way.
        PostFrameMessage(frame, kMsgFlipChanged, kSheetFlipHorizontal, 0);
        PostFrameMessage(frame, kMsgFlipChanged, kSheetFlipVertical, 0);
    });
    sheet.ShowModal();
    // True says that the sheet was shown, however the user closed it.
    return true;
}
