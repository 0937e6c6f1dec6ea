// LayerSetEvents.cpp - the measurement model's events forwarded to the panes and the main frame.
#include "app/images/LayerSetEvents.h"

#include "app/FrameMessage.h"
#include "app/MainFrame.h"
#include "app/chrome/TabGroups.h"
#include "controls/WindowMessages.h"
#include "count/CountResultPane.h"
#include "measure/layers/MeasureEvents.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"

namespace {

constexpr int kPropertyPaneId = 535;
constexpr int kEventCountResult = 20;

bool autoMeasurePane = true;

// The image and video frames stand in the tab groups, not among the main frame's own children.
void SendToChildFrames(wxMDIParentFrame& main, int message, intptr_t wParam) {
    for (wxMDIChildFrame* frame : MdiChildFrames(main))
        SendFrameMessage(frame, message, wParam, 0);
}

}  // namespace

void OnLayerSetEvent(int code, wxWindow*, const void*) {
    if (code == kEventCountResult) {
        // The number of decimals changed: the count results are written again.
        if (g_countResultPane) g_countResultPane->FillList();
        return;
    }
    if (code == kEventUserUnitsEdited || code == kEventLengthUnitChanged) {
        // Count labels and results are shown in the current unit.
        if (code == kEventLengthUnitChanged)
            for (CScopeView* view : ScopeViewList())
                view->CountUnitChanged();
        if (!g_mainFrame) return;
        SendToChildFrames(*g_mainFrame, kMsgLengthUnitsChanged, code);
        SendFrameMessage(g_mainFrame, kMsgLengthUnitsChanged, code, 0);
        return;
    }
    if (autoMeasurePane && (code == kEventObjectsAdded || code == kEventSelectionNotEmpty))
        PostFrameMessage(g_mainFrame, kMsgShowPane, kPropertyPaneId, 0);
}

void InstallLayerSetEventCallback(bool showPaneOnNewMeasurements) {
    autoMeasurePane = showPaneOnNewMeasurements;
    GetMeasureEventHooks().application = &OnLayerSetEvent;
}
