// LayerSetEvents.cpp - the measurement model's events forwarded to the panes and the main frame.
#include "app/images/LayerSetEvents.h"

#include "app/FrameMessage.h"
#include "app/MainFrame.h"
#include "controls/WindowMessages.h"
#include "count/CountResultPane.h"
#include "measure/layers/MeasureEvents.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"

namespace {

constexpr int kPropertyPaneId = 535;
constexpr int kEventCountResult = 20;

bool autoMeasurePane = true;

void SendToChildren(wxWindow* parent, int message, intptr_t wParam) {
    for (wxWindow* child : parent->GetChildren())
        SendFrameMessage(child, message, wParam, 0);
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
        SendToChildren(g_mainFrame, kMsgLengthUnitsChanged, code);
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
